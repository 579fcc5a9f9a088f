#include "engine/core/input/win32/ime_context.h"

namespace {

HIMC ContextOf(void* context) { return static_cast<HIMC>(context); }

long GetComposition(void* context, char* buffer, unsigned long size) {
  return g_SystemDlls.ImmGetCompositionStringA(ContextOf(context), GCS_COMPSTR, buffer, size);
}

int SetComposition(void* context, const char* text, unsigned long length) {
  // The system's declaration takes the text as writable; it only reads it.
  return g_SystemDlls.ImmSetCompositionStringA(ContextOf(context), SCS_SETSTR, const_cast<char*>(text), length, nullptr,
                                               0);
}

int CancelComposition(void* context) {
  return g_SystemDlls.ImmNotifyIME(ContextOf(context), NI_COMPOSITIONSTR, CPS_CANCEL, 0);
}

int SetOpenStatus(void* context, int open) { return g_SystemDlls.ImmSetOpenStatus(ContextOf(context), open); }

unsigned long GetCandidateList(void* context, void* buffer, unsigned long size) {
  return g_SystemDlls.ImmGetCandidateListA(ContextOf(context), 0, static_cast<CANDIDATELIST*>(buffer), size);
}

}  // namespace

bool OpenImeContext(HWND window, ImeContext* out) {
  if (g_SystemDlls.ImmGetContext == nullptr) return false;
  out->window = window;
  out->context = g_SystemDlls.ImmGetContext(window);
  ImeContextCalls& calls = out->calls;
  calls.context = out->context;
  calls.getComposition = g_SystemDlls.ImmGetCompositionStringA != nullptr ? GetComposition : nullptr;
  calls.setComposition = g_SystemDlls.ImmSetCompositionStringA != nullptr ? SetComposition : nullptr;
  calls.cancelComposition = g_SystemDlls.ImmNotifyIME != nullptr ? CancelComposition : nullptr;
  calls.setOpenStatus = g_SystemDlls.ImmSetOpenStatus != nullptr ? SetOpenStatus : nullptr;
  calls.getCandidateList = g_SystemDlls.ImmGetCandidateListA != nullptr ? GetCandidateList : nullptr;
  return true;
}

void CloseImeContext(const ImeContext& context) {
  if (g_SystemDlls.ImmReleaseContext != nullptr) g_SystemDlls.ImmReleaseContext(context.window, context.context);
}
