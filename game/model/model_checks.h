// The invariants of a game state: what every day of a sound game keeps true, checked
// on a loaded save before it replaces the running game and by the headless simulation
// after every day. Each check returns an empty text when it holds, else the first
// problem found, in words for the log.
#pragma once

#include <string>

class CZVChunkNode;
class CZVGameModel;

// Every account's running balance follows from its steps, the accounts add up to zero,
// the cash account exists and the cash figure is its balance. Amounts are summed as
// the books sum them, so extreme amounts cannot overflow the check.
std::string CheckModelBooks(const CZVGameModel& model);
// Every facility's stock lies between 0 and its capacity.
std::string CheckModelStocks(const CZVGameModel& model);
// The victory conditions and their evaluator name the same weeks, a scenario without
// goals lists none, a game that is over is decided, and the evaluator's outcome is one
// the invasion can give.
std::string CheckModelScenario(const CZVGameModel& model);
// Colony populations and level values lie in the ranges a map may give, and together
// with the casualties they leave the casualty total room to grow.
std::string CheckModelColonies(const CZVGameModel& model);
// All of the above.
std::string CheckModel(const CZVGameModel& model);

// Every id that a map or a save gives the game state names a row of its table: the land,
// the transport and the building of every tile, and the goods of every goods goal. A
// state that names a missing row would draw black tiles or set goals no one can reach.
// Empty, or what is missing: each id once, with its table and where it is first used.
std::string CheckModelTableIds(const CZVGameModel& model);

// Each of the seven top-level parts of a save tree has the shape its own writer gives
// it (data length and child count), so that parts swapped, dropped or duplicated are
// not read as one another. Empty, or the first problem.
std::string CheckSaveTreeShape(const CZVChunkNode& root);
// The name of a top-level part (0-6) for messages; "ルート" for any other index.
const char* GetSavePartName(int index);
