// A capture of the X display a test program runs on under Wine, taken by the host's
// shell: what a player would see, windows of every X client and the present included.
// Reading the screen through GDI would only give back what Wine believes it drew, not
// what reached the display.
//
// The picture is the root window's contents read as they are (ImageMagick's import).
// xwd is not used: when a window of another visual is on the display (Wine's OpenGL
// child window under a Direct3D device), it pieces the picture together visual by visual
// and paints a top-level popup over that window black, although the display shows it.
#pragma once

#include <windows.h>

#include <cctype>
#include <cstdint>
#include <cstdio>
#include <functional>
#include <string>
#include <vector>

namespace x_capture {

struct Picture {
  int width = 0;
  int height = 0;
  std::vector<uint32_t> pixels;  // 0xRRGGBB, rows from the top
  uint32_t At(int x, int y) const { return pixels[size_t(y) * width + x]; }
};

// Decodes a binary PPM (P6) of 8-bit samples; false with a reason on anything else.
inline bool DecodePpm(const std::vector<unsigned char>& data, Picture* out, std::string* why) {
  size_t at = 0;
  auto number = [&](long* value) {
    while (at < data.size() && (isspace(data[at]) || data[at] == '#')) {
      if (data[at] == '#') {
        while (at < data.size() && data[at] != '\n') ++at;
      } else {
        ++at;
      }
    }
    if (at >= data.size() || !isdigit(data[at])) return false;
    *value = 0;
    while (at < data.size() && isdigit(data[at]) && *value < 100000) *value = *value * 10 + (data[at++] - '0');
    return true;
  };
  if (data.size() < 2 || data[0] != 'P' || data[1] != '6') return *why = "not a binary PPM", false;
  at = 2;
  long width = 0, height = 0, maximum = 0;
  if (!number(&width) || !number(&height) || !number(&maximum)) return *why = "a broken PPM header", false;
  if (width <= 0 || height <= 0 || width > 16384 || height > 16384) return *why = "a bad size", false;
  if (maximum != 255) return *why = "not 8-bit samples", false;
  ++at;  // the one whitespace after the header
  if (at + uint64_t(width) * height * 3 > data.size()) return *why = "cut short", false;
  out->width = int(width);
  out->height = int(height);
  out->pixels.resize(size_t(width) * height);
  for (size_t i = 0; i < out->pixels.size(); ++i, at += 3)
    out->pixels[i] = uint32_t(data[at]) << 16 | uint32_t(data[at + 1]) << 8 | data[at + 2];
  return true;
}

// Captures the whole X display while `frame` keeps the program's frames running (the
// program must go on serving its windows while the picture is taken). False with a
// reason when no capture came within the limit.
inline bool CaptureDisplay(const std::function<void()>& frame, Picture* out, std::string* why) {
  static int count = 0;
  const std::string unixPath =
      "/tmp/zv-capture-" + std::to_string(GetCurrentProcessId()) + "-" + std::to_string(++count) + ".ppm";
  const std::string windowsPath = "Z:" + unixPath;
  DeleteFileA(windowsPath.c_str());
  // Written aside and moved into place, so that a file that exists is complete.
  std::string command = "/bin/sh -c \"import -silent -window root -depth 8 ppm:" + unixPath + ".part && mv " +
                        unixPath + ".part " + unixPath + "\"";
  STARTUPINFOA startup = {};
  startup.cb = sizeof startup;
  PROCESS_INFORMATION process = {};
  if (!CreateProcessA(nullptr, &command[0], nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup, &process))
    return *why = "the shell did not start", false;
  if (process.hProcess) CloseHandle(process.hProcess);
  if (process.hThread) CloseHandle(process.hThread);
  const DWORD begin = GetTickCount();
  while (GetFileAttributesA(windowsPath.c_str()) == INVALID_FILE_ATTRIBUTES) {
    if (GetTickCount() - begin > 20000) return *why = "no capture came (is ImageMagick's import installed?)", false;
    frame();
    Sleep(10);
  }
  std::vector<unsigned char> data;
  if (FILE* file = fopen(windowsPath.c_str(), "rb")) {
    unsigned char buffer[65536];
    size_t got;
    while ((got = fread(buffer, 1, sizeof buffer, file)) > 0) data.insert(data.end(), buffer, buffer + got);
    fclose(file);
  }
  // ZV_KEEP_CAPTURES keeps the pictures (in /tmp) for a look at what the test saw.
  if (GetEnvironmentVariableA("ZV_KEEP_CAPTURES", nullptr, 0) == 0) DeleteFileA(windowsPath.c_str());
  return DecodePpm(data, out, why);
}

}  // namespace x_capture
