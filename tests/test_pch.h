// What nearly every test file includes, compiled once per tree into a precompiled header
// that every test program reuses. Parsing GoogleTest alone takes about as long as
// compiling a small test file, and there are a few hundred of them in each tree.
// Only headers that mean the same on every platform belong here: a test file still
// includes what it uses itself.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>
