#include <algorithm>

#include "engine/media/media_startup.h"
#include "engine/media/movie/yuv_convert.h"

namespace {

YuvTables BuildTables() {
  YuvTables t;
  for (int i = -kYuvClampBias; i < 1280 - kYuvClampBias; ++i) {
    t.clamp[i + kYuvClampBias] = static_cast<uint8_t>(std::clamp(i, 0, 255));
  }
  for (int i = 0; i < 256; ++i) {
    t.luma[i] = (i - 16) * 19070;
    t.redFromV[i] = (i - 128) * 26148;
    t.greenFromU[i] = (128 - i) * 6406;
    t.greenFromV[i] = (128 - i) * 13320;
    t.blueFromU[i] = (i - 128) * 33062;
  }
  return t;
}

}  // namespace

const YuvTables& GetYuvTables() {
  static const YuvTables tables = BuildTables();
  return tables;
}

int InitYuvTables() {
  GetYuvTables();
  return 0;
}
