// One second of mixing, in the device's buffer size: the goal is under 1 %
// of a core, about 10 ms per second of sound.
#include <benchmark/benchmark.h>

#include <vector>

#include "sfx/mixer.h"

namespace {

constexpr uint32_t VOICES = 32;
constexpr size_t BUFFER_FRAMES = 1024;

// Two seconds of noise-like stereo, so a voice never runs out within the second.
Sound long_sound() {
  Sound sound{"bench", std::vector<float>(2 * 2 * SAMPLE_RATE), false};
  uint32_t w = 1;
  for (float& s : sound.samples) {
    w = w * 1664525u + 1013904223u;
    s = float(w >> 8) / float(1u << 24) - 0.5f;
  }
  return sound;
}

// 32 looping voices; with `fading`, each is moving its volume or fading out
// for the whole second, so every frame takes the fade path.
void mix_one_second(benchmark::State& state, bool fading) {
  const Sound sound = long_sound();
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
  mix_one_second(state, true);
}
void BM_Mix32VoicesSteady(benchmark::State& state) {
  mix_one_second(state, false);
}

}  // namespace

BENCHMARK(BM_Mix32VoicesWithFades)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Mix32VoicesSteady)->Unit(benchmark::kMillisecond);
BENCHMARK_MAIN();
