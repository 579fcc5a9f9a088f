#include "engine/media/sound/acm_functions.h"

namespace {

const AcmFunctions* g_acm = nullptr;

}  // namespace

const AcmFunctions* GetAcmFunctions() { return g_acm; }

void InstallAcmFunctions(const AcmFunctions* functions) { g_acm = functions; }
