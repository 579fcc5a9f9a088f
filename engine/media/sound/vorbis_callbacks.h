// The four callbacks through which vorbisfile reads a StreamData: read, seek and tell go to
// the stream's own operations; close does nothing, since the stream belongs to the caller.
#pragma once

#include <cstddef>
#include <cstdint>

#define OV_EXCLUDE_STATIC_CALLBACKS
#include <vorbis/vorbisfile.h>

#include "engine/core/files/stream_data.h"

// The data source handed to vorbisfile with these is a StreamData*.
size_t VorbisReadCallback(void* buffer, size_t size, size_t count, void* source);
// Passes the low 32 bits of the offset on, as the stream layer's files take them.
int VorbisSeekCallback(void* source, ogg_int64_t offset, int origin);
long VorbisTellCallback(void* source);
int VorbisCloseCallback(void* source);

ov_callbacks StreamVorbisCallbacks();
