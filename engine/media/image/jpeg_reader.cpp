#include "engine/media/image/jpeg_reader.h"

#include <jerror.h>

#include <csetjmp>
#include <cstring>

#include "engine/core/base/log.h"
#include "engine/core/base/mem_alloc.h"
#include "engine/media/image/image_loader_stream.h"

namespace {

const char kJpeg[] = "ＪＰＥＧ";
constexpr size_t kSourceBufferSize = 4096;

struct JpegSource {
  jpeg_source_mgr pub;
  StreamData* stream;
  int64_t end;
  JOCTET buffer[kSourceBufferSize];
  boolean startOfFile;
};

struct JpegErrorRecord {
  jpeg_error_mgr pub;
  jmp_buf jump;
};

// libjpeg's warnings (a file cut short, say) come here; the picture still loads, so the
// log says so instead of reporting a refusal.
void JpegOutputMessage(j_common_ptr cinfo) {
  char text[JMSG_LENGTH_MAX];
  cinfo->err->format_message(cinfo, text);
  LogPrintf("%sファイルの読み込みで警告：%s", kJpeg, text);
}

void JpegTermSource(j_decompress_ptr) {}

struct JpegDecode {
  jpeg_decompress_struct cinfo;
  JpegErrorRecord error;
  uint8_t* pixels;
};

// The libjpeg calls that may jump back; the caller owns the jump target. 0, or -1 for a
// picture the library has no format for.
__attribute__((noinline)) int Decode(JpegDecode* d, StreamData* stream, PixelImage* image) {
  j_decompress_ptr cinfo = &d->cinfo;
  jpeg_CreateDecompress(cinfo, JPEG_LIB_VERSION, sizeof(struct jpeg_decompress_struct));
  // Progressive pictures keep all their coefficients in memory; a small file must not be
  // able to ask for gigabytes of them.
  cinfo->mem->max_memory_to_use = 2 * kMaxPixelImageBytes;
  SetJpegStreamSource(cinfo, stream);
  jpeg_read_header(cinfo, TRUE);
  if (cinfo->image_width > static_cast<JDIMENSION>(kMaxPixelImageSide) ||
      cinfo->image_height > static_cast<JDIMENSION>(kMaxPixelImageSide)) {
    RefuseImageFile(kJpeg, "画像が大きすぎます");
    return -1;
  }
  // CMYK and YCCK pictures would come out with four components.
  if (cinfo->out_color_space != JCS_GRAYSCALE && cinfo->out_color_space != JCS_RGB) {
    RefuseImageFile(kJpeg, "対応していない色空間です");
    return -1;
  }
#ifdef JCS_EXTENSIONS
  // libjpeg-turbo writes the library's blue-green-red order itself, in its colour
  // conversion, instead of a second pass over every pixel.
  if (cinfo->out_color_space == JCS_RGB) cinfo->out_color_space = JCS_EXT_BGR;
#endif
  jpeg_calc_output_dimensions(cinfo);
  if (static_cast<int64_t>(cinfo->output_width) * cinfo->output_height * cinfo->out_color_components >
      kMaxPixelImageBytes) {
    RefuseImageFile(kJpeg, "画像が大きすぎます");
    return -1;
  }
  jpeg_start_decompress(cinfo);
  const int components = cinfo->output_components;
  const int64_t rowBytes = static_cast<int64_t>(cinfo->output_width) * components;
  const int64_t height = cinfo->output_height;
  if (components != 1 && components != 3) {
    RefuseImageFile(kJpeg, "対応していない色空間です");
    return -1;
  }
  d->pixels = AllocImageBuffer(rowBytes * height, "jpeg_reader", __LINE__);
  if (d->pixels == nullptr) {
    RefuseImageFile(kJpeg, "メモリの確保に失敗しました");
    return -1;
  }
  while (cinfo->output_scanline < cinfo->output_height) {
    JSAMPROW row = d->pixels + rowBytes * cinfo->output_scanline;
    if (jpeg_read_scanlines(cinfo, &row, 1) != 1) break;
#ifndef JCS_EXTENSIONS
    if (components == 3) {
      for (int64_t i = 0; i < rowBytes; i += 3) {
        const JSAMPLE red = row[i];
        row[i] = row[i + 2];
        row[i + 2] = red;
      }
    }
#endif
  }
  jpeg_finish_decompress(cinfo);
  if (components == 1) {
    InitGrayColorFormat(&image->format);
  } else {
    InitRgb24ColorFormat(&image->format);
  }
  image->width = static_cast<int32_t>(cinfo->output_width);
  image->height = static_cast<int32_t>(height);
  image->pitch = static_cast<int32_t>(rowBytes);
  return 0;
}

}  // namespace

void JpegErrorExit(j_common_ptr cinfo) {
  char text[JMSG_LENGTH_MAX];
  cinfo->err->format_message(cinfo, text);
  RefuseImageFile(kJpeg, text);
  JpegErrorRecord* record = reinterpret_cast<JpegErrorRecord*>(cinfo->err);
  longjmp(record->jump, 1);
}

void SetJpegStreamSource(j_decompress_ptr cinfo, StreamData* stream) {
  if (cinfo->src == nullptr) {
    cinfo->src = static_cast<jpeg_source_mgr*>(
        (*cinfo->mem->alloc_small)(reinterpret_cast<j_common_ptr>(cinfo), JPOOL_PERMANENT, sizeof(JpegSource)));
  }
  JpegSource* source = reinterpret_cast<JpegSource*>(cinfo->src);
  source->pub.init_source = JpegInitSource;
  source->pub.fill_input_buffer = JpegFillInputBuffer;
  source->pub.skip_input_data = JpegSkipInputData;
  source->pub.resync_to_restart = jpeg_resync_to_restart;
  source->pub.term_source = JpegTermSource;
  source->stream = stream;
  const int64_t position = StreamTell(stream);
  const int64_t remaining = MeasureStreamRemaining(stream);
  source->end = position + (remaining > 0 ? remaining : 0);
  source->pub.bytes_in_buffer = 0;
  source->pub.next_input_byte = nullptr;
}

void JpegInitSource(j_decompress_ptr cinfo) { reinterpret_cast<JpegSource*>(cinfo->src)->startOfFile = TRUE; }

boolean JpegFillInputBuffer(j_decompress_ptr cinfo) {
  JpegSource* source = reinterpret_cast<JpegSource*>(cinfo->src);
  const int64_t left = source->end - StreamTell(source->stream);
  const size_t count =
      left <= 0 ? 0 : (left < static_cast<int64_t>(kSourceBufferSize) ? static_cast<size_t>(left) : kSourceBufferSize);
  if (count > 0 && StreamReadExact(source->stream, source->buffer, count)) {
    source->pub.next_input_byte = source->buffer;
    source->pub.bytes_in_buffer = count;
    source->startOfFile = FALSE;
    return TRUE;
  }
  if (source->startOfFile) ERREXIT(cinfo, JERR_INPUT_EMPTY);
  WARNMS(cinfo, JWRN_JPEG_EOF);
  // A fake end of image lets libjpeg finish the picture with what it has.
  source->buffer[0] = 0xFF;
  source->buffer[1] = JPEG_EOI;
  source->pub.next_input_byte = source->buffer;
  source->pub.bytes_in_buffer = 2;
  return TRUE;
}

void JpegSkipInputData(j_decompress_ptr cinfo, long count) {
  if (count <= 0) return;
  jpeg_source_mgr* source = cinfo->src;
  size_t left = static_cast<size_t>(count);
  while (left > source->bytes_in_buffer) {
    left -= source->bytes_in_buffer;
    (*source->fill_input_buffer)(cinfo);
  }
  source->next_input_byte += left;
  source->bytes_in_buffer -= left;
}

int LoadJpegImage(StreamData* stream, PixelImage* image) {
  // Files that do not start with a JPEG start-of-image marker are left to the other
  // readers without a word.
  uint8_t marker[2];
  const int64_t start = StreamTell(stream);
  if (!StreamReadExact(stream, marker, sizeof(marker)) || marker[0] != 0xFF || marker[1] != 0xD8 ||
      !StreamSeekTo(stream, start)) {
    return -1;
  }

  JpegDecode* d = static_cast<JpegDecode*>(MemAllocZero(sizeof(JpegDecode), "jpeg_reader", __LINE__));
  if (d == nullptr) return -1;
  d->cinfo.err = jpeg_std_error(&d->error.pub);
  d->error.pub.error_exit = JpegErrorExit;
  d->error.pub.output_message = JpegOutputMessage;
  JpegDecode* volatile state = d;
  volatile int result = -1;
  if (setjmp(d->error.jump) == 0) {
    result = Decode(state, stream, image);
  }
  d = state;
  jpeg_destroy_decompress(&d->cinfo);
  if (result == 0) {
    image->pixels = d->pixels;
    image->mipCount = 0;
  } else {
    MemFree(d->pixels);
    std::memset(image, 0, sizeof(*image));
  }
  MemFree(d);
  return result;
}
