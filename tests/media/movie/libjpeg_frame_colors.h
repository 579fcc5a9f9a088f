// How libjpeg's own reader takes a JPEG frame's header, as a JpegFrameColors: what
// jpeg_read_header judges its colour space to be, for a header of three components it
// reads. A header it reads only by running past the bytes given (it then makes up an end
// of the image and reads on, with a warning) is cut short, as one it refuses: unknown.
#pragma once

#include <csetjmp>
#include <cstdint>
#include <cstdio>  // before libjpeg's headers, which use FILE

#include <jerror.h>
#include <jpeglib.h>

#include "engine/media/movie/jpeg_frame_colors.h"

namespace libjpeg_colors {

struct JudgeError {
  jpeg_error_mgr manager;
  std::jmp_buf jump;
  bool ranPastTheEnd;
};

inline void JumpOut(j_common_ptr info) { std::longjmp(reinterpret_cast<JudgeError*>(info->err)->jump, 1); }

inline void NoteWarning(j_common_ptr info, int level) {
  if (level < 0 && info->err->msg_code == JWRN_JPEG_EOF) reinterpret_cast<JudgeError*>(info->err)->ranPastTheEnd = true;
}

inline JpegFrameColors LibjpegJudges(const uint8_t* jpeg, size_t size) {
  jpeg_decompress_struct info;
  JudgeError error;
  info.err = jpeg_std_error(&error.manager);
  error.manager.error_exit = JumpOut;
  error.manager.emit_message = NoteWarning;
  error.ranPastTheEnd = false;
  jpeg_create_decompress(&info);
  // Kept across the jump out of the reader.
  volatile JpegFrameColors judged = kJpegColorsUnknown;
  if (setjmp(error.jump) == 0) {
    jpeg_mem_src(&info, jpeg, static_cast<unsigned long>(size));
    if (jpeg_read_header(&info, TRUE) == JPEG_HEADER_OK && info.num_components == 3 && !error.ranPastTheEnd) {
      judged = info.jpeg_color_space == JCS_RGB     ? kJpegColorsRgb
               : info.jpeg_color_space == JCS_YCbCr ? kJpegColorsYcbcr
                                                    : kJpegColorsUnknown;
    }
  }
  jpeg_destroy_decompress(&info);
  return judged;
}

}  // namespace libjpeg_colors
