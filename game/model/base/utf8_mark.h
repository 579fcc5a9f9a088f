#pragma once
// UTF-8's byte order mark at the start of a text file the game reads: every data table,
// the settings files and the text table, all of them Shift-JIS.
//
// The mark says that the file was saved as UTF-8, so passing over it is honest only
// where UTF-8 and Shift-JIS read alike: a file that holds ASCII alone after the mark
// reads the same in both, and its readers pass over the mark (the data check notes it in
// the log). Any other byte after the mark is a character of UTF-8, which the game would
// show as garbled Shift-JIS or read as a number that is none; such a file is refused by
// its reader, naming the mark and the file, as no reader can tell what its text was
// meant to say. Every reader of a text file takes the mark the same way, through
// PassUtf8Mark.
#include <cstddef>

// Whether the bytes begin with the mark.
bool HasUtf8Mark(const char* data, size_t size);

// How a reader takes the bytes of a file. True when they can be read: data and size are
// moved past a mark followed by ASCII alone, and left as they are without a mark. False
// when the file is to be refused: a mark followed by a byte above 0x7F.
bool PassUtf8Mark(const char*& data, size_t& size);

// The reason of the refusal, written after the file's name and its first line, "(1): ".
extern const char kUtf8MarkRefusal[];
