#include "engine/media/sound/vorbis_callbacks.h"

size_t VorbisReadCallback(void* buffer, size_t size, size_t count, void* source) {
  StreamData* stream = static_cast<StreamData*>(source);
  return stream->ops.read(buffer, size, count, stream->data);
}

int VorbisSeekCallback(void* source, ogg_int64_t offset, int origin) {
  StreamData* stream = static_cast<StreamData*>(source);
  return stream->ops.seek(stream->data, static_cast<int32_t>(offset), origin) == 0 ? 0 : -1;
}

long VorbisTellCallback(void* source) {
  StreamData* stream = static_cast<StreamData*>(source);
  return static_cast<long>(stream->ops.tell(stream->data));
}

int VorbisCloseCallback(void*) { return 0; }

ov_callbacks StreamVorbisCallbacks() {
  ov_callbacks callbacks;
  callbacks.read_func = VorbisReadCallback;
  callbacks.seek_func = VorbisSeekCallback;
  callbacks.tell_func = VorbisTellCallback;
  callbacks.close_func = VorbisCloseCallback;
  return callbacks;
}
