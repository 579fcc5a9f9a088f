// Fonts: handles of type 8 naming a GDI font with a glyph cache, and the text drawing and
// measuring that use them. Text is Shift-JIS (or the double-byte set of the font's
// character-set index); every byte or double-byte pair is one glyph, and a line never
// breaks. All functions run on the main thread unless stated.
//
// Where its functions are:
//   font_manager.cpp   the manager, creation, the default font and re-creation
//   font_handles.cpp   deleting a font and the queries and settings of a handle
//   font_faces.cpp     the list of font faces
//   text_draw.cpp      drawing and measuring text
#pragma once

#include <cstdint>

// The manager lives from the graphics start-up to the graphics end; the default font
// exists in between. Init registers handle type 8 and creates the default font; -1 when
// already initialised. Terminate deletes every font; -1 when not initialised.
int InitFontManager();
int TerminateFontManager();

// A new font (or, with reuse >= 0, one under that handle value). face null or empty: the
// built-in face "ＭＳ ゴシック". size, thickness, type, charSet (0 default, 1 Shift-JIS,
// 2 Hangul, 3 Big5, 4 GB2312) and edgeSize take -1 for their defaults (16, 6, 0, the
// library's character set, 1); an edge size of 2 or more gives the type an edge. The
// types are 0, 1, 2, 3, 18, 19, 34 and 35; sizes 1 to 1,024, thicknesses 0 to 10 and
// edge sizes 0 to 32 are taken, anything else is refused. With asynchronous loading on,
// the handle comes back at once and is refused by every other call until its font is
// made. The handle, or -1 (logged).
int CreateFontToHandle(const char* face, int size, int thickness, int type, int charSet, int edgeSize, int italic,
                       int reuse);
int DeleteFontHandle(int handle);
// The face (empty for the built-in face; the buffer takes 256 bytes), size and thickness;
// each out may be null. 0 or -1.
int GetFontInfo(char* face, int* size, int* thickness, int handle);
int QueryDefaultFont();
// 1 for a live font that is not loading, else 0.
int IsFontHandleValid(int value);
int QueryFontSize(int handle);
// Extra pixels added to every advance. 0 or -1.
int SetFontCharSpacing(int spacing, int handle);
// Registers an int that the font sets to 1 when it is released (null: none); sets it to 0
// now. 0 or -1.
int BindFontLostFlag(int handle, int* flag);
// The default font's face (null: built-in), size (-1: 16) and thickness (-1: 6); the
// default font is made again when it differs. -1 before graphics start-up.
int ConfigureDefaultFont(const char* face, int size, int thickness);
// Re-creates every live font under its own handle value (after the device was rebuilt).
int RecreateAllFonts();
// The distinct full names of the installed fonts of the face in the character set
// (negative: any), 64 bytes a name into names (null: only counted), at most maxCount
// (0: no limit). The count.
int EnumFontFaces(char* names, int maxCount, const char* face, int charSet);

// Draws the string with its top-left corner at (x, y), horizontally or (vertical 1)
// turned 90 degrees clockwise and running downwards. color and edgeColor are screen pixel
// values. 0 (also when nothing is drawn), -1 for a bad font handle.
int DrawTextWithFont(int x, int y, const char* string, uint32_t color, int handle, uint32_t edgeColor, int vertical);
// The string's advance along the writing direction for byteCount bytes (-1: all). -1 on
// failure.
int GetTextWidthWithFont(const char* string, int byteCount, int handle, int vertical);
