// D_CMovieRenderer: the video renderer at the end of a movie's DirectShow graph. It takes
// RGB24, RGB32 and six YUV formats (movie_renderer_frame.h) and, at each sample's time,
// brings the sample into a frame buffer of its own, rows top first, YUV converted to
// X8R8G8B8. The main thread takes the newest frame from there. How the stream was coded
// upstream (for a parser that decodes it itself, the file's header and its first frame)
// sets the range of YUV samples, and refuses a file whose frames that parser cannot read.
#pragma once

#include <cstdint>

#include "engine/media/dshow/win32/dshow_video_renderer.h"
#include "engine/media/movie/movie_renderer_frame.h"
#include "engine/media/pixel/pixel_image.h"

extern const CLSID CLSID_MovieRenderer;

class D_CMovieRenderer : public D_CBaseVideoRenderer {
 public:
  explicit D_CMovieRenderer(IUnknown* outer);
  ~D_CMovieRenderer() override;

  HRESULT CheckMediaType(const AM_MEDIA_TYPE* type) override;
  HRESULT SetMediaType(const AM_MEDIA_TYPE* type) override;
  HRESULT DoRenderSample(IMediaSample* sample) override;

  // The connection's frame; its width is 0 until a type is set.
  MovieFrameLayout GetFrameLayout();
  // Copies the newest frame (layout.frameBytes) into out when it came since the last take,
  // or with `again` when any frame has come: 1; else 0 with out untouched. The streaming
  // thread does not write the frame meanwhile.
  int TakeFrame(uint8_t* out, int64_t bytes, int again);
  // Frames drawn into the buffer, and samples dropped as fitting no row layout's frame.
  LONG GetRenderedFrameCount() const { return m_renderedFrames; }
  LONG GetShortSampleCount() const { return m_shortSamples; }

 private:
  void FreeFrame();

  D_CCritSec m_frameLock;  // the frame buffer and layout, between the two threads
  MovieFrameLayout m_layout;
  uint8_t* m_frame;         // m_layout.frameBytes
  PixelImage m_conversion;  // the YUV formats' X8R8G8B8 picture of a sample
  int m_newFrame;
  volatile LONG m_renderedFrames;
  volatile LONG m_shortSamples;
  int m_toldUnreadable;  // the log has said that the file's frames cannot be read
};

// A new renderer (no reference taken yet), result S_OK; null with E_OUTOFMEMORY.
D_CMovieRenderer* CreateMovieRenderer(IUnknown* outer, HRESULT* result);
