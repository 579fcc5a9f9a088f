#pragma once
// Checks of the tables that no type registry reads: the chart of accounts ("accdata":
// rows "id,kind,group,name key" after a heading), the transactions ("transactiondata":
// one row per transaction code after a heading, one column per account id after the
// code's name, +1 for the account debited and -1 for the one credited), the armies'
// strengths ("invasiondata") and pictures ("invasion") and the music list ("bgm").
// Each problem is one line naming the table and the row; the functions only add lines.
#include <string>
#include <vector>

class CZVCsvTable;

// Account rows: an id of digits alone, no sign (only the heading row may have none), four
// cells and no more than the heading has, a kind from 1 to 5, no id twice, the cash
// account (id 0) present. Transaction rows: every cell -1, 0 or 1; a row that uses any
// account debits one and credits one, and every account it uses is in the chart; every
// transaction code the game posts has such a row. Every number must lie in its column's
// range.
void CheckAccountTables(const CZVCsvTable& accounts, const CZVCsvTable& transactions,
                        std::vector<std::string>& problems);
// The program-wide tables of both; what a start-up reports before a game is begun.
void CheckAccountTables(std::vector<std::string>& problems);

// Strength rows of twelve numbers in their range (at least one row); the picture table as
// its reader takes it (ReadArmySpriteTable); the files of the tracks the music list plays
// (ReadMusicTable; the rows it leaves out are its own to tell) exist in the program's
// folder.
void CheckInvasionTables(const CZVCsvTable& strengths, const CZVCsvTable& pictures, std::vector<std::string>& problems);
void CheckMusicTable(const CZVCsvTable& music, std::vector<std::string>& problems);
