// The installed fonts of a face, as GDI lists them.
#pragma once

const int kFontFaceNameBytes = 64;

// 1 when an installed font of the character-set index has the face as its full name.
int IsFontFaceInstalled(const char* face, int charSetIndex);
