#include "engine/media/movie/win32/movie_renderer.h"

#include <amvideo.h>

#include <cstring>
#include <new>

#include "engine/core/base/log.h"
#include "engine/core/base/mem_alloc.h"
#include "engine/media/dshow/win32/dshow_media_type.h"
#include "engine/media/movie/avi_first_frame.h"
#include "engine/media/movie/jpeg_frame_colors.h"

const CLSID CLSID_MovieRenderer = {0x71771540, 0x2017, 0x11CF, {0xAE, 0x26, 0x00, 0x20, 0xAF, 0xD7, 0x97, 0x67}};

namespace {

// The bitmap header of a type whose format block is a whole VIDEOINFOHEADER, else null.
const BITMAPINFOHEADER* BitmapHeaderOf(const AM_MEDIA_TYPE* type) {
  if (type->pbFormat == nullptr || type->cbFormat < sizeof(VIDEOINFOHEADER)) return nullptr;
  return &reinterpret_cast<const VIDEOINFOHEADER*>(type->pbFormat)->bmiHeader;
}

// The coding of a connection's type: its subtype's FOURCC, else its bitmap header's
// compression; 0 for neither.
uint32_t CodingOf(const AM_MEDIA_TYPE& type) {
  const uint32_t fourcc = MovieSubtypeFourCc(MediaTypeGuidsOf(&type).subtype);
  if (fourcc != 0) return fourcc;
  const BITMAPINFOHEADER* header = BitmapHeaderOf(&type);
  return header != nullptr ? header->biCompression : 0;
}

// What the renderer learns of the stream it is connected to, from upstream.
struct UpstreamStream {
  uint32_t coding;  // 0 when nothing says
  // Read from the file by a parser that decodes the stream itself (Wine's): the bytes in
  // which the file stores its first video frame (0 when not read), and what that frame's
  // header says of its colours.
  int64_t firstFrameBytes;
  JpegFrameColors firstFrameColors;
};

// The headers of an AVI file's streams come first; their whole list is far shorter than
// this. A JPEG frame's markers before its scan are as short.
const LONG kHeadBytes = 65536;

int ReadThroughReader(void* source, int64_t offset, uint8_t* out, int bytes) {
  IAsyncReader* reader = static_cast<IAsyncReader*>(source);
  return bytes > 0 && reader->SyncRead(offset, bytes, out) == S_OK ? bytes : -1;
}

// `bytes` bytes at `offset` of the reader's file into a block of the library's, or null.
uint8_t* ReadBlock(IAsyncReader* reader, LONGLONG offset, LONG bytes) {
  uint8_t* block = static_cast<uint8_t*>(MemAlloc(static_cast<size_t>(bytes), "movie_renderer", __LINE__));
  if (block != nullptr && reader->SyncRead(offset, bytes, block) != S_OK) {
    MemFree(block);
    block = nullptr;
  }
  return block;
}

// The video in the byte stream an input pin (a parser's) reads, through the reader it is
// connected to: an AVI file's coding from its header, where its first video frame lies,
// and for a JPEG-coded one that frame's colours. Nothing when that reader cannot be read
// or the file is no AVI.
UpstreamStream ByteStreamOf(IPin* input) {
  UpstreamStream stream = {};
  IPin* source = nullptr;
  if (FAILED(input->ConnectedTo(&source)) || source == nullptr) return stream;
  IAsyncReader* reader = nullptr;
  const HRESULT found = source->QueryInterface(IID_IAsyncReader, reinterpret_cast<void**>(&reader));
  source->Release();
  if (FAILED(found) || reader == nullptr) return stream;
  LONGLONG total = 0;
  LONGLONG available = 0;
  if (SUCCEEDED(reader->Length(&total, &available)) && total > 0) {
    const LONG headBytes = static_cast<LONG>(total < kHeadBytes ? total : kHeadBytes);
    uint8_t* head = ReadBlock(reader, 0, headBytes);
    if (head != nullptr) stream.coding = AviVideoCoding(head, headBytes);
    MemFree(head);
    AviFrameSpan frame = {};
    if (stream.coding != 0 && CheckAviFirstFrame(ReadThroughReader, reader, total, &frame) == kAviFrameWhole) {
      stream.firstFrameBytes = frame.bytes;
      if (MovieCodingIsFullRange(stream.coding)) {
        const LONG markerBytes = static_cast<LONG>(frame.bytes < uint32_t{kHeadBytes} ? frame.bytes : kHeadBytes);
        uint8_t* markers = ReadBlock(reader, frame.offset, markerBytes);
        if (markers != nullptr) stream.firstFrameColors = ReadJpegFrameColors(markers, markerBytes);
        MemFree(markers);
      }
    }
  }
  reader->Release();
  return stream;
}

// How the stream reaching the renderer from `pin` (the output pin it is connected to) was
// coded: up through each filter's connected input pin, past the types the renderer itself
// draws (a converter's), the coding of the first video type that is none of them; for a
// parser that hands over decoded frames itself (Wine's), what its file says. Nothing when
// neither says.
UpstreamStream UpstreamStreamOf(IPin* pin) {
  IPin* at = pin;
  if (at != nullptr) at->AddRef();
  UpstreamStream stream = {};
  bool decided = false;
  for (int step = 0; at != nullptr && step < 8 && !decided; ++step) {
    PIN_INFO info = {};
    const HRESULT queried = at->QueryPinInfo(&info);
    at->Release();
    at = nullptr;
    if (FAILED(queried) || info.pFilter == nullptr) break;
    IEnumPins* pins = nullptr;
    if (SUCCEEDED(info.pFilter->EnumPins(&pins))) {
      IPin* input = nullptr;
      while (at == nullptr && !decided && pins->Next(1, &input, nullptr) == S_OK) {
        PIN_DIRECTION direction = PINDIR_OUTPUT;
        AM_MEDIA_TYPE type = {};
        if (SUCCEEDED(input->QueryDirection(&direction)) && direction == PINDIR_INPUT &&
            SUCCEEDED(input->ConnectionMediaType(&type))) {
          const MediaTypeGuids guids = MediaTypeGuidsOf(&type);
          if (MovieRendererFormatOf(guids.subtype) >= 0) {
            if (FAILED(input->ConnectedTo(&at))) at = nullptr;
          } else {
            stream.coding = CodingOf(type);
            if (stream.coding == 0) stream = ByteStreamOf(input);
            decided = true;
          }
          FreeMediaTypeFields(&type);
        }
        input->Release();
      }
      pins->Release();
    }
    info.pFilter->Release();
  }
  if (at != nullptr) at->Release();
  return stream;
}

// A FOURCC's characters for the log, those that cannot be shown as '?'.
void FourCcText(uint32_t fourcc, char text[5]) {
  for (int i = 0; i < 4; ++i) {
    const char c = static_cast<char>((fourcc >> (8 * i)) & 0xFF);
    text[i] = c >= 0x20 && c < 0x7F ? c : '?';
  }
  text[4] = '\0';
}

}  // namespace

D_CMovieRenderer::D_CMovieRenderer(IUnknown* outer)
    : D_CBaseVideoRenderer(CLSID_MovieRenderer, nullptr, outer),
      m_layout(),
      m_frame(nullptr),
      m_conversion(),
      m_newFrame(0),
      m_renderedFrames(0),
      m_shortSamples(0),
      m_toldUnreadable(0) {}

D_CMovieRenderer::~D_CMovieRenderer() { FreeFrame(); }

void D_CMovieRenderer::FreeFrame() {
  MemFree(m_frame);
  m_frame = nullptr;
  ReleasePixelImage(&m_conversion);
  m_layout = MovieFrameLayout();
  m_newFrame = 0;
}

HRESULT D_CMovieRenderer::CheckMediaType(const AM_MEDIA_TYPE* type) {
  if (type == nullptr) return E_POINTER;
  int format = -1;
  switch (CheckMovieRendererType(MediaTypeGuidsOf(type), &format)) {
    case kMovieTypeNotVideoInfo:
      return E_INVALIDARG;
    case kMovieTypeNotVideo:
    case kMovieTypeNotDrawn:
      return E_FAIL;
    case kMovieTypeAccepted:
      break;
  }
  // A format block too short for its header, or a frame the buffer cannot hold, is no
  // type to connect with.
  const BITMAPINFOHEADER* header = BitmapHeaderOf(type);
  if (header == nullptr) return E_INVALIDARG;
  MovieFrameLayout layout;
  if (MakeMovieFrameLayout(format, header->biWidth, header->biHeight, &layout) != 0) return E_FAIL;
  return S_OK;
}

HRESULT D_CMovieRenderer::SetMediaType(const AM_MEDIA_TYPE* type) {
  const HRESULT checked = CheckMediaType(type);
  if (checked != S_OK) return checked;
  int format = -1;
  CheckMovieRendererType(MediaTypeGuidsOf(type), &format);
  const BITMAPINFOHEADER* header = BitmapHeaderOf(type);
  MovieFrameLayout layout;
  MakeMovieFrameLayout(format, header->biWidth, header->biHeight, &layout);
  const UpstreamStream stream = UpstreamStreamOf(m_pin.GetConnected());
  // A parser that cannot read the file's frames hands over buffers it never wrote, in
  // whatever type it offers: no type of it is taken, rather than show them as the movie.
  if (!MovieStoredFramesReadable(stream.coding, layout.width, layout.height, stream.firstFrameBytes)) {
    if (!m_toldUnreadable) {
      m_toldUnreadable = 1;
      char coding[5];
      FourCcText(stream.coding, coding);
      LogPrintf(
          "ムービーの映像( %s、%d x %d )は１フレーム %lld バイトで格納されていて、このシステムのデコーダーが読む"
          "並び( %lld バイト )より短いため表示しません",
          coding, layout.width, layout.height, static_cast<long long>(stream.firstFrameBytes),
          static_cast<long long>(MovieParserFrameBytes(stream.coding, layout.width, layout.height)));
    }
    return VFW_E_TYPE_NOT_ACCEPTED;
  }
  // A VIDEOINFOHEADER has no word for the range of YUV samples; how the stream was coded
  // upstream, and its first frame, say it.
  layout.fullRange = MovieSamplesAreFullRange(stream.coding, stream.firstFrameColors);

  D_CAutoLock lock(&m_frameLock);
  FreeFrame();
  if (format >= kMovieYv12 && CreateXrgb8PixelImage(layout.width, layout.height, &m_conversion) != 0) {
    return E_OUTOFMEMORY;
  }
  m_frame = static_cast<uint8_t*>(MemAlloc(static_cast<size_t>(layout.frameBytes), "movie_renderer", __LINE__));
  if (m_frame == nullptr) {
    ReleasePixelImage(&m_conversion);
    return E_OUTOFMEMORY;
  }
  std::memset(m_frame, 0, static_cast<size_t>(layout.frameBytes));
  m_layout = layout;
  return S_OK;
}

HRESULT D_CMovieRenderer::DoRenderSample(IMediaSample* sample) {
  if (sample == nullptr) return E_POINTER;
  BYTE* data = nullptr;
  if (FAILED(sample->GetPointer(&data))) return S_OK;
  // What the sample says it holds, but never more than its buffer.
  long length = sample->GetActualDataLength();
  const long size = sample->GetSize();
  if (length > size) length = size;

  D_CAutoLock lock(&m_frameLock);
  if (m_frame == nullptr) return S_OK;
  PixelImage* conversion = m_conversion.pixels != nullptr ? &m_conversion : nullptr;
  if (RenderMovieSample(m_layout, data, length, conversion, m_frame) != 0) {
    // Told once: a source that cuts its frames short, or lays them out in a way of its
    // own, does so with every frame.
    if (InterlockedIncrement(&m_shortSamples) == 1) {
      const MovieSampleRows* rows = m_layout.rows;
      if (length < rows[m_layout.rowLayouts - 1].bytes) {
        LogPrintf("ムービーのサンプルが１フレームに足りないため表示しませんでした( %ld / %lld バイト )", length,
                  static_cast<long long>(rows[m_layout.rowLayouts - 1].bytes));
      } else {
        LogPrintf(
            "ムービーのサンプルの大きさがどの行の並びの１フレームにも合わないため表示しませんでした( %ld バイト"
            "、１フレームは %lld / %lld / %lld バイト )",
            length, static_cast<long long>(rows[0].bytes),
            static_cast<long long>(rows[m_layout.rowLayouts > 1 ? 1 : 0].bytes),
            static_cast<long long>(rows[m_layout.rowLayouts - 1].bytes));
      }
    }
    return S_OK;
  }
  m_newFrame = 1;
  InterlockedIncrement(&m_renderedFrames);
  return S_OK;
}

MovieFrameLayout D_CMovieRenderer::GetFrameLayout() {
  D_CAutoLock lock(&m_frameLock);
  return m_layout;
}

int D_CMovieRenderer::TakeFrame(uint8_t* out, int64_t bytes, int again) {
  D_CAutoLock lock(&m_frameLock);
  if (m_frame == nullptr || out == nullptr || bytes != m_layout.frameBytes || m_renderedFrames == 0) return 0;
  if (!m_newFrame && !again) return 0;
  std::memcpy(out, m_frame, static_cast<size_t>(bytes));
  m_newFrame = 0;
  return 1;
}

D_CMovieRenderer* CreateMovieRenderer(IUnknown* outer, HRESULT* result) {
  D_CMovieRenderer* renderer = new (std::nothrow) D_CMovieRenderer(outer);
  if (result != nullptr) *result = renderer != nullptr ? S_OK : E_OUTOFMEMORY;
  return renderer;
}
