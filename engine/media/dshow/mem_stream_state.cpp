#include "engine/media/dshow/mem_stream_state.h"

MemStreamState MakeMemStreamState(const uint8_t* data, int64_t length, uint32_t bytesPerMillisecond,
                                  int startMilliseconds) {
  MemStreamState stream;
  stream.data = data;
  stream.length = length > 0 ? length : 0;
  stream.position = 0;
  stream.bytesPerMillisecond = bytesPerMillisecond > 0 ? bytesPerMillisecond : 1;
  stream.startMilliseconds = startMilliseconds;
  return stream;
}

int SetMemStreamPosition(MemStreamState* stream, int64_t position) {
  if (position < 0 || position > stream->length) return 1;
  stream->position = position;
  return 0;
}

int64_t ClipMemStreamRead(const MemStreamState* stream, int64_t count) {
  if (count <= 0) return 0;
  const int64_t left = stream->length - stream->position;
  return count < left ? count : left;
}

int64_t MemStreamArrivalWait(const MemStreamState* stream, int64_t endPosition, int64_t elapsed) {
  const int64_t due = endPosition / stream->bytesPerMillisecond;
  return due > elapsed ? due - elapsed : 0;
}

int64_t MemStreamAvailable(const MemStreamState* stream, int64_t elapsed) {
  if (elapsed < 0) elapsed = 0;
  // Past this many milliseconds everything has arrived; the product below cannot overflow.
  if (elapsed >= stream->length / stream->bytesPerMillisecond + 1) return stream->length;
  const int64_t arrived = elapsed * stream->bytesPerMillisecond;
  return arrived < stream->length ? arrived : stream->length;
}
