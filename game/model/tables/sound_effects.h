#pragma once
// The game's five sound effects, at fixed paths below the program's folder: no table
// names them.
constexpr int kSoundEffectCount = 5;
// Selection, refusal, building, removal and a scenario won, in that order.
constexpr const char* kSoundEffectFiles[kSoundEffectCount] = {
    "res/se/se001.mp3", "res/se/se002.mp3", "res/se/se003.mp3", "res/se/se004.mp3", "res/se/se005.mp3"};
