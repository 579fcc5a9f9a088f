#pragma once
// Keeping aside a file the game could not read as it was written (a settings file it
// refused, a results file with records it could not take) before the game writes its own
// in its place: the player may want it back, so what the game writes never takes the
// place of what it did not read.
#include <string>

// Names beyond "<path>.bad" tried for a file kept aside, so that one kept earlier is not
// lost to a later one either.
constexpr int kMaxAsideNames = 99;

// Where the file at path would be kept: "<path>.bad" when no file has that name, else the
// first free one of "<path>.bad2" to "<path>.bad99"; empty when every one is taken.
std::string FreeAsideName(const std::string& path);

// Moves the file at path to FreeAsideName(path), by a move that never replaces: a name
// taken between the look and the move is passed over for the next free one. 0 with the
// name in *keptAs; 0 with *keptAs empty when there is no file at path; -1 (with a message)
// when it is there and could not be moved, or every name is taken, and then nothing may
// be written in its place.
int KeepFileAside(const std::string& path, std::string* keptAs);

// What the player is told at the start of a file the game did not read as written and
// keeps aside when it writes its own in its place (or has kept aside already).
struct ZVKeptFileNotice {
  enum Kind {
    kSettingsReset,            // the settings file refused whole: every setting at its default
    kSettingsLinesPassedOver,  // lines of the settings file that no setting took
    kResultsUnread,            // records of the results file, or their titles, not read
    kResultsNoneRead,          // not one record of the results file read
    kResultsEmpty,             // the results file of 0 bytes
    kSettingsValuesReset,      // a value of the settings file no setting can use, at its default
    kSettingsCommentLines,     // comment lines of the settings file, which its format has no place for
  };
  Kind kind = kSettingsReset;
  std::string file;         // its path; empty: nothing to tell
  std::string reason;       // the reader's words, the file's name (and line) first
  std::string keptAs;       // where it will be kept, or is (moved); empty: it cannot be
  bool moved = false;       // already moved to keptAs
  bool moveFailed = false;  // keptAs empty although a name was free: the move failed
  int records = 0;          // the records read (the results' kinds)
};
