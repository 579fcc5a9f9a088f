#include "tools/zvsim/sim_checks.h"

#include "game/model/model_checks.h"

// The game checks the same invariants on every save it loads.
std::string CheckBooks(const CZVGameModel& model) { return CheckModelBooks(model); }

std::string CheckStocks(const CZVGameModel& model) { return CheckModelStocks(model); }
