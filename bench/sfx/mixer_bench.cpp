// One second of mixing, in the device's buffer size: the goal is under 1 %
// of a core, about 10 ms per second of sound. The sounds are read as the bank
// keeps them (16-bit mono or stereo, floats for the substitutes), and the
// limiter's own share is measured apart.
#include <benchmark/benchmark.h>

#include <vector>

#include "sfx/mixer.h"

namespace {

constexpr uint32_t VOICES = 32;
constexpr size_t BUFFER_FRAMES = 1024;

enum class Format { Float, Stereo16, Mono16 };

// Two seconds of noise-like sound, so a voice never runs out within the second.
Sound long_sound(Format format) {
  const uint8_t channels = format == Format::Mono16 ? 1 : 2;
  Sound sound{.name = "bench", .channels = channels};
  const size_t count = size_t(2) * SAMPLE_RATE * channels;
  uint32_t w = 1;
  const auto next = [&w] {
    w = w * 1664525u + 1013904223u;
    return float(w >> 8) / float(1u << 24) - 0.5f;
  };
  for (size_t i = 0; i < count; ++i) {
    if (format == Format::Float) {
      sound.samples.push_back(next());
    } else {
      sound.pcm.push_back(int16_t(next() * 32768.0f));
    }
  }
  return sound;
}

// 32 looping voices; with `fading`, each is moving its volume or fading out
// for the whole second, so every frame takes the fade path.
void mix_one_second(benchmark::State& state, Format format, bool fading) {
  const Sound sound = long_sound(format);
  std::vector<float> buffer(2 * BUFFER_FRAMES);
  for (auto _ : state) {
    Mixer mixer;
    for (uint32_t v = 0; v < VOICES; ++v) {
      const SoundHandle handle = *mixer_play(mixer, sound, 0.01 * v, LoopStretch{0.1, 1.9}, -12.0f);
      if (!fading) continue;
      if (v % 2 == 0) {
        mixer_set_volume(mixer, handle, -30.0f, 1.0f);
      } else {
        mixer_stop(mixer, handle, 1.0f);
      }
    }
    for (size_t done = 0; done < SAMPLE_RATE; done += BUFFER_FRAMES) {
      mix(mixer, buffer);
      benchmark::DoNotOptimize(buffer.data());
    }
  }
  state.SetLabel("one second of audio per iteration");
}

void BM_Mix32VoicesWithFades(benchmark::State& state) {
  mix_one_second(state, Format::Float, true);
}
void BM_Mix32VoicesSteady(benchmark::State& state) {
  mix_one_second(state, Format::Float, false);
}
void BM_Mix32Stereo16BitVoicesWithFades(benchmark::State& state) {
  mix_one_second(state, Format::Stereo16, true);
}
void BM_Mix32Mono16BitVoicesWithFades(benchmark::State& state) {
  mix_one_second(state, Format::Mono16, true);
}

// The limiter alone over one second: music-like material under its knee
// (it only delays), and a sum well over full scale (it works every frame).
void limit_one_second(benchmark::State& state, float level) {
  std::vector<float> second(2 * SAMPLE_RATE);
  uint32_t w = 7;
  for (float& s : second) {
    w = w * 1664525u + 1013904223u;
    s = level * (float(w >> 8) / float(1u << 24) - 0.5f);
  }
  std::vector<float> buffer(2 * BUFFER_FRAMES);
  Limiter limiter;
  for (auto _ : state) {
    for (size_t at = 0; at + buffer.size() <= second.size(); at += buffer.size()) {
      std::copy_n(second.begin() + ptrdiff_t(at), buffer.size(), buffer.begin());
      limit(limiter, buffer);
      benchmark::DoNotOptimize(buffer.data());
    }
  }
  state.SetLabel("one second of audio per iteration");
}

void BM_LimiterUnderTheKnee(benchmark::State& state) {
  limit_one_second(state, 1.0f);
}
void BM_LimiterAtWork(benchmark::State& state) {
  limit_one_second(state, 6.0f);
}

}  // namespace

BENCHMARK(BM_Mix32VoicesWithFades)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Mix32VoicesSteady)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Mix32Stereo16BitVoicesWithFades)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Mix32Mono16BitVoicesWithFades)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LimiterUnderTheKnee)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_LimiterAtWork)->Unit(benchmark::kMicrosecond);
BENCHMARK_MAIN();
