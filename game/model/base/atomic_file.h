#pragma once
// Writing a file so that a failure never leaves a half-written one behind:
// the bytes go to a temporary file in the same folder, which replaces the
// target only once everything was written and flushed.
#include <cstddef>
#include <string>

// 0, or -1 (with a message) when anything failed; the old file is then intact.
int WriteFileAtomically(const std::string& path, const void* data, size_t size);
int WriteFileAtomically(const std::string& path, const std::string& bytes);

// Reads a whole file. 0, or -1 when it cannot be opened or read.
int ReadWholeFile(const std::string& path, std::string& bytes);
