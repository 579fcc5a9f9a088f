// Sound conversion and stream refills, each beside a plain reference doing the same work:
// Ogg Vorbis through the converter beside a plain vorbisfile loop over the same bytes
// (the converter's overhead should be near nothing), WAVE PCM beside memcpy, and one
// stream-sound refill pass beside a memcpy of the eighth of a second it writes. Conversions
// also report the time a minute of audio takes.
#include <benchmark/benchmark.h>

#include <cstring>
#include <vector>

#include "engine/media/media_startup.h"
#include "engine/media/sound/sound_record.h"
#include "tests/bench_ratios.h"
#include "tests/media/fake_sound_device.h"
#include "tests/media/sound_fixtures.h"

namespace {

using sound_fixtures::Bytes;

const int kRate = 44100;
const int kSeconds = 10;

const Bytes& StereoOgg() {
  static const Bytes bytes = [] {
    std::vector<int16_t> samples = sound_fixtures::Tone(kRate * kSeconds, 2, kRate, 440.0, 8000.0);
    for (size_t i = 0; i < samples.size(); i += 7) samples[i] = static_cast<int16_t>(samples[i] + (i % 1000));
    return sound_fixtures::EncodeOggVorbis(samples, 2, kRate, 0.4f);
  }();
  return bytes;
}

// Seconds of audio converted per second, and the time a minute of audio takes.
void PerMinute(benchmark::State& state, double secondsOfAudio) {
  const double audio = secondsOfAudio * static_cast<double>(state.iterations());
  state.counters["audio_s_per_s"] = benchmark::Counter(audio, benchmark::Counter::kIsRate);
  state.counters["s_per_audio_min"] =
      benchmark::Counter(audio / 60, benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

void BM_OggVorbisConverter(benchmark::State& state) {
  const Bytes& ogg = StereoOgg();
  std::vector<uint8_t> buffer(65536);
  for (auto _ : state) {
    sound_fixtures::MemStream stream(ogg);
    SoundConverter converter;
    if (OpenSoundConverter(&converter, &stream.data, 0, 2, 0) != 0) {
      state.SkipWithError("the converter does not open");
      return;
    }
    while (ReadSoundConverter(&converter, buffer.data(), static_cast<int>(buffer.size())) > 0) {
    }
    CloseSoundConverter(&converter);
  }
  PerMinute(state, kSeconds);
}
BENCHMARK(BM_OggVorbisConverter)->Unit(benchmark::kMillisecond);

void BM_OggVorbisPlainReference(benchmark::State& state) {
  const Bytes& ogg = StereoOgg();
  std::vector<char> buffer(4096);
  for (auto _ : state) {
    sound_fixtures::PlainVorbis plain(&ogg);
    int section = 0;
    while (ov_read(&plain.file, buffer.data(), static_cast<int>(buffer.size()), 0, 2, 1, &section) > 0) {
    }
  }
  PerMinute(state, kSeconds);
}
BENCHMARK(BM_OggVorbisPlainReference)->Unit(benchmark::kMillisecond);

void BM_WavePcmConverter(benchmark::State& state) {
  const Bytes wave = sound_fixtures::PcmWave(sound_fixtures::PatternPcm16(kRate * kSeconds, 2), 2, kRate, 16);
  std::vector<uint8_t> buffer(65536);
  for (auto _ : state) {
    sound_fixtures::MemStream stream(wave);
    SoundConverter converter;
    OpenSoundConverter(&converter, &stream.data, 0, 2, 0);
    while (ReadSoundConverter(&converter, buffer.data(), static_cast<int>(buffer.size())) > 0) {
    }
    CloseSoundConverter(&converter);
  }
  PerMinute(state, kSeconds);
}
BENCHMARK(BM_WavePcmConverter)->Unit(benchmark::kMicrosecond);

void BM_WavePcmMemcpyReference(benchmark::State& state) {
  const Bytes pcm = sound_fixtures::PatternPcm16(kRate * kSeconds, 2);
  std::vector<uint8_t> out(pcm.size());
  for (auto _ : state) {
    std::memcpy(out.data(), pcm.data(), pcm.size());
    benchmark::ClobberMemory();
  }
  PerMinute(state, kSeconds);
}
BENCHMARK(BM_WavePcmMemcpyReference)->Unit(benchmark::kMicrosecond);

// One refill pass of a playing stereo stream sound whose cursor has moved on an eighth of a
// second: what the sound thread does every 10 ms when the ring needs data.
void BM_StreamRefillPass(benchmark::State& state) {
  fake_sound::Device device;
  StartSoundSystem(&device.table);
  const Bytes wave = sound_fixtures::PcmWave(sound_fixtures::PatternPcm16(kRate * kSeconds, 2), 2, kRate, 16);
  SoundLoadSettings settings;
  CaptureSoundLoadSettings(&settings);
  settings.createKind = kCreateStreamMemory;
  const int handle = HandleAdd(kHandleTypeSound, -1);
  LoadSoundFromMemoryImage(handle, &settings, wave.data(), static_cast<int>(wave.size()), 1, 0);
  PlaySoundHandle(handle, kPlayLoop, 1);
  fake_sound::Buffer* buffer = fake_sound::SlotBuffer(handle, 0);
  const uint32_t eighth = kRate * 4 / 8;
  for (auto _ : state) {
    state.PauseTiming();
    buffer->position = (buffer->position + eighth) % static_cast<uint32_t>(buffer->data->size());
    state.ResumeTiming();
    RefillAllStreamSounds();
  }
  StopSoundSystem();
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * eighth);
}
BENCHMARK(BM_StreamRefillPass);

void BM_StreamRefillMemcpyReference(benchmark::State& state) {
  const uint32_t eighth = kRate * 4 / 8;
  std::vector<uint8_t> source(eighth, 3);
  std::vector<uint8_t> ring(kRate * 4);
  uint32_t at = 0;
  for (auto _ : state) {
    const uint32_t first =
        static_cast<uint32_t>(ring.size()) - at < eighth ? static_cast<uint32_t>(ring.size()) - at : eighth;
    std::memcpy(ring.data() + at, source.data(), first);
    std::memcpy(ring.data(), source.data() + first, eighth - first);
    at = (at + eighth) % static_cast<uint32_t>(ring.size());
    benchmark::ClobberMemory();
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * eighth);
}
BENCHMARK(BM_StreamRefillMemcpyReference);

}  // namespace

int main(int argc, char** argv) {
  return RunBenchmarksWithRatios(argc, argv, [](const std::string& name) -> std::vector<std::string> {
    if (name.rfind("BM_OggVorbisConverter", 0) == 0) return {"BM_OggVorbisPlainReference"};
    if (name.rfind("BM_WavePcmConverter", 0) == 0) return {"BM_WavePcmMemcpyReference"};
    if (name.rfind("BM_StreamRefillPass", 0) == 0) return {"BM_StreamRefillMemcpyReference"};
    return {};
  });
}
