// The Theora decoder over arbitrary bytes: the open (the "OggS" check, the search for the
// Theora stream, its three headers and the whole-file page index), then frames played in
// order, a jump, seeks forward and back and past the end, each converted to pixels, and
// the close, which must end the decode thread whatever the file did to it.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "engine/media/media_startup.h"
#include "engine/media/movie/theora_decoder.h"
#include "tests/media/memory_files.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  InitYuvTables();
  memory_files::MemoryFiles files(std::vector<uint8_t>(data, data + size));
  const FileValue file = files.OpenFile();
  TheoraDecoder* decoder = OpenTheoraDecoder(files.table(), file, 3, 0);
  if (decoder == nullptr) return 0;
  TheoraInfo info;
  GetTheoraInfo(decoder, &info);
  for (int i = 0; i < 4; ++i) {
    AdvanceTheoraFrames(decoder, 1);
    ConvertTheoraFrame(decoder, 1, 1, 0);
  }
  AdvanceTheoraFrames(decoder, 7);
  ConvertTheoraFrame(decoder, 1, 0, 0);
  for (const int frame : {info.frameCount / 2, 1, info.frameCount + 5, 0}) {
    SeekTheoraFrame(decoder, frame);
    ConvertTheoraFrame(decoder, 1, 0, 0);
  }
  CloseTheoraDecoder(decoder);
  return 0;
}
