// The invariants the simulation checks after every day.
#pragma once

#include <string>

class CZVGameModel;

// Empty when the books balance: every account's running balance follows from its steps,
// the debits and credits of all accounts add up to zero, and the cash figure is the cash
// account's balance. Otherwise the first problem found.
std::string CheckBooks(const CZVGameModel& model);
// Empty when every facility's stock lies between 0 and its capacity.
std::string CheckStocks(const CZVGameModel& model);
