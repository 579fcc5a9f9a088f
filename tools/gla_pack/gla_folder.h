// Reading a folder tree from disk for the archive writer (host side only).
#pragma once

#include <string>
#include <vector>

#include "tools/gla_writer/gla_writer.h"

// Every file and folder under folder, with paths relative to it ('\\'-separated) and the
// files' modification times. false with a reason in error when something cannot be read.
bool CollectFolder(const std::string& folder, std::vector<GlaSourceEntry>* entries, std::string* error);
