// Expands the conditional lines of a shader source, so that one file serves every variant
// of a program. The directives are a subset of the C preprocessor's, so that Direct3D's
// own assembler reads the same file given the same values as macros:
//   #if EXPR / #elif EXPR / #else / #endif
// EXPR is built from decimal numbers, the names given, ( ), !, ==, !=, <, <=, >, >=, &&
// and ||. Other lines are kept as they are (names are not replaced in them) while every
// enclosing condition holds; the directive lines themselves become empty lines, so that
// line numbers stay those of the file.
#pragma once

#include <map>
#include <string>

bool ExpandShaderTemplate(const std::string& text, const std::map<std::string, int>& values, std::string* out,
                          std::string* error);
