// 16-bit PCM WAVE files: what the encoders read.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace audiogen {

// False when the file cannot be written.
bool WriteWav(const std::string& path, const std::vector<int16_t>& samples, int channels, int rate);

}  // namespace audiogen
