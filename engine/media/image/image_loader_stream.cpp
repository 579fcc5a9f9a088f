#include "engine/media/image/image_loader_stream.h"

#include "engine/core/base/log.h"
#include "engine/core/base/mem_alloc.h"
#include "engine/media/pixel/pixel_image.h"

int64_t StreamTell(StreamData* stream) { return stream->ops.tell(stream->data); }

bool StreamSeekTo(StreamData* stream, int64_t offset) {
  if (offset < 0 || stream->ops.seek(stream->data, offset, 0) != 0) return false;
  return StreamTell(stream) == offset;
}

int64_t MeasureStreamRemaining(StreamData* stream) {
  const int64_t position = StreamTell(stream);
  if (position < 0 || stream->ops.seek(stream->data, 0, 2) != 0) return -1;
  const int64_t end = StreamTell(stream);
  if (!StreamSeekTo(stream, position) || end < position) return -1;
  return end - position;
}

int64_t MeasureStreamFromStart(StreamData* stream) {
  if (!StreamSeekTo(stream, 0)) return -1;
  return MeasureStreamRemaining(stream);
}

bool StreamReadExact(StreamData* stream, void* buffer, size_t count) {
  if (count == 0) return true;
  return stream->ops.read(buffer, count, 1, stream->data) == 1;
}

uint8_t* AllocImageBuffer(int64_t bytes, const char* source, int line) {
  if (bytes < 0 || bytes > kMaxPixelImageBytes) return nullptr;
  return static_cast<uint8_t*>(MemAlloc(static_cast<size_t>(bytes > 0 ? bytes : 1), source, line));
}

int RefuseImageFile(const char* format, const char* reason) {
  LogPrintf("%sファイルを読み込めません：%s", format, reason);
  return -1;
}
