// The first-frame check of AVI files, on files built here chunk by chunk. Where a file's
// first frame lies and ends is found by its payload's bytes, not by walking the chunks.
#include "engine/media/movie/avi_first_frame.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "tests/media/movie/avi_chunk_builder.h"

namespace {

using namespace avi_build;

struct Built {
  const char* name;
  std::string file;
  std::string firstFrame;  // the payload of the first frame with data
};

std::vector<Built> UnusualFiles() {
  const std::string frame = Frame(40, 'F');
  const std::string odd = Frame(41, 'O');
  const std::string second = Frame(30, 'S');
  const std::string index = Chunk("idx1", std::string(32, '\0'));
  return {
      {"plain, with an index", Riff(Headers() + List("movi", Chunk("00dc", frame) + Chunk("00dc", second)) + index),
       frame},
      {"no index", Riff(Headers() + List("movi", Chunk("00dc", frame) + Chunk("00dc", second))), frame},
      {"JUNK before the headers, between them and the frames, and in the frames' list",
       Riff(Chunk("JUNK", std::string(13, '\0')) + Headers() + Chunk("JUNK", std::string(300, '\0')) +
            List("movi", Chunk("JUNK", std::string(7, '\0')) + Chunk("00db", frame)) + index),
       frame},
      {"sound first, odd-sized with its pad byte",
       Riff(Headers() + List("movi", Chunk("01wb", std::string(17, 's')) + Chunk("00dc", frame))), frame},
      {"an odd-sized frame with its pad byte",
       Riff(Headers() + List("movi", Chunk("00dc", odd) + Chunk("00dc", second))), odd},
      {"an odd-sized frame last, its pad byte missing",
       [&] {
         std::string file = Riff(Headers() + List("movi", Chunk("00dc", odd)));
         file.pop_back();
         return file;
       }(),
       odd},
      {"frames in rec groups",
       Riff(Headers() + List("movi", List("rec ", Chunk("01wb", "ss") + Chunk("00dc", frame)) +
                                         List("rec ", Chunk("00dc", second)))),
       frame},
      {"an empty frame (a dropped one) first",
       Riff(Headers() + List("movi", Chunk("00dc", "") + Chunk("ix00", std::string(24, '\0')) + Chunk("00dc", frame))),
       frame},
      {"an unknown list and padding in the headers",
       Riff(Headers() + List("INFO", Chunk("ISFT", "writer")) + List("movi", Chunk("00db", frame))), frame},
  };
}

// 12 bytes at least, so that the file shows itself an AVI.
AviFirstFrameCheck ExpectedForCut(const Built& built, size_t length) {
  const size_t frameEnd = built.file.find(built.firstFrame) + built.firstFrame.size();
  return length >= frameEnd ? kAviFrameWhole : kAviFrameCut;
}

AviFirstFrameCheck Check(const std::string& file, size_t length, AviFrameSpan* frame = nullptr) {
  return CheckAviFirstFrameInMemory(reinterpret_cast<const uint8_t*>(file.data()), static_cast<int64_t>(length), frame);
}

TEST(AviFirstFrame, EveryCutBeforeTheFirstFrameEndsIsRefusedAndEveryLaterOneOpens) {
  for (const Built& built : UnusualFiles()) {
    ASSERT_EQ(1u, [&] {
      size_t count = 0;
      for (size_t at = built.file.find(built.firstFrame); at != std::string::npos;
           at = built.file.find(built.firstFrame, at + 1)) {
        ++count;
      }
      return count;
    }()) << built.name;
    EXPECT_EQ(kAviFrameWhole, Check(built.file, built.file.size())) << built.name;
    // A whole frame is told where its payload lies; a cut one leaves the span as it was.
    const AviFrameSpan untouched = {-7, 7};
    for (size_t length = 12; length <= built.file.size(); ++length) {
      AviFrameSpan frame = untouched;
      const AviFirstFrameCheck check = Check(built.file, length, &frame);
      EXPECT_EQ(ExpectedForCut(built, length), check) << built.name << ", cut at " << length;
      const bool whole = check == kAviFrameWhole;
      EXPECT_EQ(whole ? int64_t(built.file.find(built.firstFrame)) : untouched.offset, frame.offset) << built.name;
      EXPECT_EQ(whole ? uint32_t(built.firstFrame.size()) : untouched.bytes, frame.bytes) << built.name;
    }
  }
}

TEST(AviFirstFrame, SizesAWriterNeverFilledInLeaveTheFramesToTheFileEnd) {
  const std::string frame = Frame(40, 'F');
  for (const bool riffUnfilled : {false, true}) {
    for (const bool moviUnfilled : {false, true}) {
      std::string file = Riff(Headers() + List("movi", Chunk("00dc", frame)));
      const size_t movi = file.find("movi") - 8;
      if (riffUnfilled) file.replace(4, 4, Le32Of(0));
      if (moviUnfilled) file.replace(movi + 4, 4, Le32Of(0));
      EXPECT_EQ(kAviFrameWhole, Check(file, file.size())) << riffUnfilled << moviUnfilled;
      // The frame cut in its payload.
      EXPECT_EQ(kAviFrameCut, Check(file, file.size() - 3)) << riffUnfilled << moviUnfilled;
    }
  }
}

TEST(AviFirstFrame, FilesWithoutAFrameToJudgeAreLeftToTheSystem) {
  const struct {
    const char* name;
    std::string file;
  } cases[] = {
      {"a WAVE file", Chunk("RIFF", "WAVE" + Chunk("fmt ", std::string(16, '\0')) + Chunk("data", "abcd"))},
      {"sound alone", Riff(Headers() + List("movi", Chunk("01wb", std::string(20, 's'))))},
      {"an empty frames' list", Riff(Headers() + List("movi", ""))},
      {"empty frames alone", Riff(Headers() + List("movi", Chunk("00dc", "") + Chunk("00dc", "")))},
      {"no frames' list", Riff(Headers() + Chunk("idx1", ""))},
      {"shorter than a RIFF header", std::string("RIFF\x04\0\0\0AVI", 11)},
      // A group that says it runs past its list ends with the list: the chunk after the
      // list, cut by the file's end, is no frame of it.
      {"a group running past its list, a frame cut after the list",
       [] {
         const std::string file = Riff(Headers() + List("movi", Chunk("LIST", "rec " + Chunk("01wb", "ss"))));
         std::string grown = file + "00dc" + Le32Of(100) + "ab";
         grown.replace(grown.find("LIST", grown.find("movi")), 8, "LIST" + Le32Of(1000));
         return grown;
       }()},
  };
  for (const auto& c : cases) EXPECT_EQ(kAviNotChecked, Check(c.file, c.file.size())) << c.name;
  EXPECT_EQ(kAviNotChecked, CheckAviFirstFrameInMemory(nullptr, 100, nullptr));
}

int FailingRead(void*, int64_t offset, uint8_t* out, int bytes) {
  // The first header reads; nothing after it does.
  if (offset != 0) return -1;
  const std::string head = "RIFF" + Le32Of(4000) + "AVI ";
  for (int i = 0; i < bytes && i < 12; ++i) out[i] = static_cast<uint8_t>(head[static_cast<size_t>(i)]);
  return bytes < 12 ? bytes : 12;
}

TEST(AviFirstFrame, AFileThatCannotBeReadIsNotTakenForACutOne) {
  EXPECT_EQ(kAviNotChecked, CheckAviFirstFrame(FailingRead, nullptr, 4008, nullptr));
}

}  // namespace
