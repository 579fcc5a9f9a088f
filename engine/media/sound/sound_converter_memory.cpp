// PCM that another decoder has already made whole, handed out from memory.
#include <cstring>

#include "engine/core/base/mem_alloc.h"
#include "engine/media/sound/sound_converter_kinds.h"

int ReadPcmMemoryBlock(SoundConverter* converter) {
  PcmMemoryState* state = &converter->memory;
  int bytes = state->size - state->position;
  if (bytes <= 0) return 0;
  if (bytes > converter->blockSize) bytes = converter->blockSize;
  std::memcpy(converter->block, state->pcm + state->position, static_cast<size_t>(bytes));
  state->position += bytes;
  return bytes;
}

int SeekPcmMemoryConverter(SoundConverter* converter, int64_t sample) {
  int position = SampleToOutputBytes(converter, sample);
  const int end = converter->memory.size - converter->memory.size % converter->outputFormat.blockAlign;
  if (position > end) position = end;
  converter->memory.position = position;
  converter->outputPosition = position;
  EmptyConverterBlock(converter);
  return 0;
}

void ClosePcmMemoryConverter(SoundConverter* converter) {
  MemFree(converter->memory.pcm);
  converter->memory.pcm = nullptr;
}
