// MP3 through a DirectShow graph of the library's filters: the file in memory behind a
// reader, the graph's own decoding chain, a sample grabber that collects the PCM, and a
// null renderer in place of the audio renderer. The graph runs without a clock, as fast
// as it decodes, while the main thread pumps messages; the whole sound ends up as PCM in
// memory (kind 3).
#include <windows.h>

#include <control.h>
#include <strmif.h>
#include <uuids.h>

#include <cstring>

#include "engine/core/base/log.h"
#include "engine/core/base/mem_alloc.h"
#include "engine/media/dshow/win32/dshow_media_type.h"
#include "engine/media/dshow/win32/dshow_unknown.h"
#include "engine/media/dshow/win32/graph_wait.h"
#include "engine/media/dshow/win32/mem_reader.h"
#include "engine/media/dshow/win32/mem_stream.h"
#include "engine/media/dshow/win32/sample_grabber.h"
#include "engine/media/sound/growing_pcm_block.h"
#include "engine/media/sound/sound_converter_kinds.h"

namespace {

// DirectShow's null renderer (qedit), which the platform headers do not name.
const CLSID kClsidNullRenderer = {0xc1f400a4, 0x3f08, 0x11d3, {0x9f, 0x0b, 0x00, 0x60, 0x08, 0x03, 0x9e, 0x37}};
// The reader serves the whole file at once.
const DWORD kUnlimitedRate = 4294967295u;
// The main thread looks at the graph this often.
const DWORD kCompletionStepMilliseconds = 100;
// A running graph that delivers no PCM for this long has stalled: it is given up rather
// than waited for forever.
const DWORD kStallLimitMilliseconds = 15000;

// Everything one conversion makes, released in one place.
struct Mp3Conversion {
  uint8_t* file;
  int fileSize;
  D_CMemStream* stream;
  D_CMemReader* reader;
  IBaseFilter* nullRenderer;
  IGraphBuilder* graph;
  D_CSampleGrabber* grabber;
  IMediaFilter* mediaFilter;
  IMediaControl* control;
  IMediaEvent* event;
  GrowingPcmBlock pcm;
  volatile LONG deliveries;
};

HRESULT Mp3PcmSampleCallback(IMediaSample* sample, REFERENCE_TIME*, REFERENCE_TIME*, BOOL, void* user) {
  Mp3Conversion* conversion = static_cast<Mp3Conversion*>(user);
  InterlockedIncrement(&conversion->deliveries);
  if (conversion->pcm.data == nullptr) return S_OK;
  BYTE* data = nullptr;
  if (FAILED(sample->GetPointer(&data)) || data == nullptr) return S_OK;
  long length = sample->GetActualDataLength();
  const long size = sample->GetSize();
  if (length > size) length = size;
  if (length <= 0) return S_OK;
  AppendToGrowingPcmBlock(&conversion->pcm, data, static_cast<int>(length));
  return S_OK;
}

int ReadWholeStream(SoundConverter* converter, Mp3Conversion* conversion) {
  StreamData* stream = &converter->stream;
  stream->ops.seek(stream->data, 0, 2);
  const int64_t size = stream->ops.tell(stream->data);
  stream->ops.seek(stream->data, 0, 0);
  if (size <= 0 || size > INT32_MAX / 10) return -1;
  conversion->file = static_cast<uint8_t*>(MemAlloc(static_cast<size_t>(size), "sound_converter_directshow", __LINE__));
  if (conversion->file == nullptr) return -1;
  conversion->fileSize =
      static_cast<int>(stream->ops.read(conversion->file, 1, static_cast<size_t>(size), stream->data));
  return conversion->fileSize > 0 ? 0 : -1;
}

// The input pin, with a reference, of a filter that has one, no output pin, and its input
// connected (a renderer the graph put in); else null.
IPin* ConnectedRendererInput(IBaseFilter* filter) {
  IEnumPins* pins = nullptr;
  if (FAILED(filter->EnumPins(&pins))) return nullptr;
  IPin* input = nullptr;
  bool hasOutput = false;
  IPin* pin = nullptr;
  while (pins->Next(1, &pin, nullptr) == S_OK) {
    PIN_DIRECTION direction;
    if (SUCCEEDED(pin->QueryDirection(&direction))) {
      if (direction == PINDIR_OUTPUT) {
        hasOutput = true;
      } else if (input == nullptr) {
        input = pin;
        input->AddRef();
      }
    }
    pin->Release();
  }
  pins->Release();
  IPin* peer = nullptr;
  if (input != nullptr && !hasOutput && SUCCEEDED(input->ConnectedTo(&peer)) && peer != nullptr) {
    peer->Release();
    return input;
  }
  ReleaseInterface(&input);
  return nullptr;
}

IPin* FindFilterPin(IBaseFilter* filter, PIN_DIRECTION wanted) {
  IEnumPins* pins = nullptr;
  if (FAILED(filter->EnumPins(&pins))) return nullptr;
  IPin* pin = nullptr;
  IPin* found = nullptr;
  while (found == nullptr && pins->Next(1, &pin, nullptr) == S_OK) {
    PIN_DIRECTION direction;
    if (SUCCEEDED(pin->QueryDirection(&direction)) && direction == wanted) {
      found = pin;
    } else {
      pin->Release();
    }
  }
  pins->Release();
  return found;
}

// Cuts the audio renderer that rendering added off the grabber and puts the null
// renderer in its place.
int SwapRendererForNullRenderer(Mp3Conversion* conversion) {
  IEnumFilters* filters = nullptr;
  if (FAILED(conversion->graph->EnumFilters(&filters))) return -1;
  IPin* rendererInput = nullptr;
  IBaseFilter* filter = nullptr;
  while (rendererInput == nullptr && filters->Next(1, &filter, nullptr) == S_OK) {
    rendererInput = ConnectedRendererInput(filter);
    filter->Release();
  }
  filters->Release();
  if (rendererInput == nullptr) return -1;
  IPin* source = nullptr;
  rendererInput->ConnectedTo(&source);
  int result = -1;
  IPin* nullInput = FindFilterPin(conversion->nullRenderer, PINDIR_INPUT);
  if (source != nullptr && nullInput != nullptr) {
    conversion->graph->Disconnect(source);
    conversion->graph->Disconnect(rendererInput);
    if (SUCCEEDED(conversion->graph->Connect(source, nullInput))) result = 0;
  }
  ReleaseInterface(&nullInput);
  ReleaseInterface(&source);
  rendererInput->Release();
  return result;
}

// The PCM format the grabber was connected with, as the converter hands it out.
const char* TakeConnectedFormat(Mp3Conversion* conversion, SoundFormat* out) {
  AM_MEDIA_TYPE type = {};
  if (FAILED(conversion->grabber->GetConnectedMediaType(&type))) {
    return "音声が含まれていないか、オーディオフォーマットの取得に失敗しました。";
  }
  const char* failure = nullptr;
  if (!IsEqualGUID(type.formattype, FORMAT_WaveFormatEx) || type.pbFormat == nullptr ||
      type.cbFormat < sizeof(PCMWAVEFORMAT)) {
    failure = "サポート外のストリームフォーマットです。";
  } else {
    SoundFormat delivered = {};
    std::memcpy(&delivered, type.pbFormat, type.cbFormat < sizeof delivered ? type.cbFormat : sizeof delivered);
    if (PcmOutputFormatOf(delivered, out) != 0) failure = "サポート外のオーディオフォーマットです。";
  }
  FreeMediaTypeFields(&type);
  return failure;
}

// Runs the graph to its end. Null, or why it failed.
const char* RunToCompletion(Mp3Conversion* conversion) {
  if (FAILED(conversion->control->Run())) return "MP3変換の途中でエラーが発生しました";
  switch (WaitForGraphCompletion(conversion->event, &conversion->deliveries, kCompletionStepMilliseconds,
                                 kStallLimitMilliseconds)) {
    case kGraphCompleted:
      return nullptr;
    case kGraphAborted:
      return "MP3変換の途中でエラーが発生しました";
    case kGraphQuit:
      return "MP3変換の途中でソフトが終了しました";
    case kGraphStalled:
      break;
  }
  return "MP3変換のグラフが完了しませんでした";
}

// Builds and runs the graph. Null, or the failure's log line.
const char* ConvertThroughGraph(SoundConverter* converter, Mp3Conversion* conversion) {
  if (ReadWholeStream(converter, conversion) != 0) return "MP3変換用にファイルを読み込めませんでした";
  conversion->stream = CreateMemStream(conversion->file, conversion->fileSize, kUnlimitedRate);
  if (conversion->stream == nullptr) return "MP3変換用 D_CMemStream の作成に失敗しました";

  AM_MEDIA_TYPE streamType = {};
  streamType.majortype = MEDIATYPE_Stream;
  streamType.subtype = MEDIASUBTYPE_MPEG1Audio;
  HRESULT hr = S_OK;
  conversion->reader = CreateMemReader(conversion->stream, &streamType, &hr);
  if (conversion->reader == nullptr) return "MP3変換用 D_CMemReader の作成に失敗しました";
  conversion->reader->AddRef();

  if (FAILED(CoCreateInstance(kClsidNullRenderer, nullptr, CLSCTX_INPROC_SERVER, IID_IBaseFilter,
                              reinterpret_cast<void**>(&conversion->nullRenderer)))) {
    conversion->nullRenderer = nullptr;
    return "MP3変換用 NullRender の作成に失敗しました";
  }
  if (FAILED(CoCreateInstance(CLSID_FilterGraph, nullptr, CLSCTX_INPROC, IID_IGraphBuilder,
                              reinterpret_cast<void**>(&conversion->graph)))) {
    conversion->graph = nullptr;
    return "MP3変換用 IGraphBuilder の作成に失敗しました";
  }
  conversion->grabber = CreateSampleGrabber(nullptr, &hr);
  if (conversion->grabber == nullptr) return "MP3変換用 D_CSampleGrabber の作成に失敗しました";
  conversion->grabber->AddRef();
  AM_MEDIA_TYPE pcmType = {};
  pcmType.majortype = MEDIATYPE_Audio;
  pcmType.subtype = MEDIASUBTYPE_PCM;
  if (FAILED(conversion->grabber->SetAcceptedMediaType(&pcmType))) {
    return "サンプルグラバフィルタのメディアタイプの設定に失敗しました";
  }
  if (FAILED(conversion->graph->AddFilter(conversion->grabber, L"SampleGrabber"))) {
    return "サンプルグラバフィルタのグラフへの追加に失敗しました";
  }
  if (FAILED(conversion->graph->AddFilter(conversion->reader, L"MemFile"))) {
    return "メモリファイルフィルタのグラフへの追加に失敗しました";
  }
  IPin* readerOutput = FindFilterPin(conversion->reader, PINDIR_OUTPUT);
  hr = readerOutput != nullptr ? conversion->graph->Render(readerOutput) : E_FAIL;
  ReleaseInterface(&readerOutput);
  if (FAILED(hr)) return "グラフの構築に失敗しました";
  if (FAILED(conversion->graph->AddFilter(conversion->nullRenderer, L"File Renderer"))) {
    return "ヌルレンダラーフィルタのグラフへの追加に失敗しました";
  }
  if (SwapRendererForNullRenderer(conversion) != 0) return "既存レンダラーをNullレンダラーと交換する処理が失敗しました";

  const char* failure = TakeConnectedFormat(conversion, &converter->outputFormat);
  if (failure != nullptr) return failure;
  if (FAILED(conversion->grabber->SetCallback(Mp3PcmSampleCallback, conversion))) {
    return "コールバック関数を設定できません";
  }
  const int64_t capacity = int64_t{conversion->fileSize} * 10;
  if (OpenGrowingPcmBlock(&conversion->pcm, static_cast<int>(capacity)) != 0) {
    return "PCMデータを格納するメモリ領域の確保に失敗しました";
  }
  if (FAILED(conversion->graph->QueryInterface(IID_IMediaFilter, reinterpret_cast<void**>(&conversion->mediaFilter)))) {
    conversion->mediaFilter = nullptr;
    return "IMediaFilter の取得に失敗しました";
  }
  conversion->mediaFilter->SetSyncSource(nullptr);
  if (FAILED(conversion->graph->QueryInterface(IID_IMediaControl, reinterpret_cast<void**>(&conversion->control)))) {
    conversion->control = nullptr;
    return "IMediaControl の取得に失敗しました";
  }
  if (FAILED(conversion->graph->QueryInterface(IID_IMediaEvent, reinterpret_cast<void**>(&conversion->event)))) {
    conversion->event = nullptr;
    return "IMediaEvent の取得に失敗しました";
  }
  failure = RunToCompletion(conversion);
  if (failure != nullptr) return failure;
  if (conversion->pcm.data == nullptr) return "PCMデータを格納するメモリ領域の再確保に失敗しました";
  // A graph that ran to its end without one sample (a file it could not make sense of) is
  // no sound, whatever format it announced.
  if (conversion->pcm.size <= 0 || conversion->pcm.size < static_cast<int>(converter->outputFormat.blockAlign)) {
    return "MP3変換で１サンプルも得られませんでした";
  }
  return nullptr;
}

void ReleaseConversion(Mp3Conversion* conversion) {
  // Stopped first, so that no streaming thread still writes into the PCM block.
  if (conversion->control != nullptr) conversion->control->Stop();
  if (conversion->grabber != nullptr) conversion->grabber->SetCallback(nullptr, nullptr);
  ReleaseInterface(&conversion->event);
  ReleaseInterface(&conversion->mediaFilter);
  ReleaseInterface(&conversion->control);
  ReleaseInterface(&conversion->graph);
  ReleaseInterface(&conversion->nullRenderer);
  ReleaseInterface(&conversion->grabber);
  ReleaseInterface(&conversion->reader);
  DeleteMemStream(conversion->stream);
  conversion->stream = nullptr;
  MemFree(conversion->file);
  conversion->file = nullptr;
}

}  // namespace

int OpenDirectShowMp3Converter(SoundConverter* converter) {
  std::memset(&converter->memory, 0, sizeof converter->memory);
  Mp3Conversion conversion = {};
  const char* failure = ConvertThroughGraph(converter, &conversion);
  ReleaseConversion(&conversion);
  if (failure != nullptr) {
    FreeGrowingPcmBlock(&conversion.pcm);
    LogPrintf("%s", failure);
    return -1;
  }
  converter->kind = kConverterPcmInMemory;
  converter->memory.pcm = conversion.pcm.data;
  converter->memory.size = conversion.pcm.size;
  converter->memory.position = 0;
  converter->dataSize = conversion.pcm.size;
  converter->blockSize = static_cast<int>(converter->outputFormat.avgBytesPerSec);
  return 0;
}
