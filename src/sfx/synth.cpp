// The three sounds the game makes itself when a delivered one is missing.
#include <algorithm>
#include <cmath>
#include <numbers>

#include "sfx/sound.h"

namespace {

constexpr double CHIME_HZ = 880.0;
constexpr double CHIME_LEVEL = 0.4;
constexpr double BUZZ_HZ = 110.0;
constexpr double BUZZ_LEVEL = 0.3;
constexpr double CLICK_LEVEL = 0.5;
// Chime and buzz rise over their first 64 samples so they start without a click.
constexpr double ATTACK_FRAMES = 64.0;

// The click's noise: a fixed linear congruential generator, so every run
// makes the very same click.
constexpr uint32_t CLICK_SEED = 305419896;
constexpr uint32_t LCG_MULTIPLIER = 1664525;
constexpr uint32_t LCG_INCREMENT = 1013904223;

// The envelope: a rise over the attack, then a straight fall to silence at the last frame.
double rise(uint32_t k) {
  return std::min(double(k) / ATTACK_FRAMES, 1.0);
}
double fall(uint32_t k, uint32_t n) {
  return std::clamp(1.0 - double(k) / double(n), 0.0, 1.0);
}

double chime(uint32_t k, uint32_t n) {
  return CHIME_LEVEL * std::sin(2.0 * std::numbers::pi * CHIME_HZ * double(k) / SAMPLE_RATE) *
         rise(k) * fall(k, n);
}

double buzz(uint32_t k, uint32_t n) {
  const double cycles = BUZZ_HZ * double(k) / SAMPLE_RATE;
  const double level = cycles - std::floor(cycles) < 0.5 ? BUZZ_LEVEL : -BUZZ_LEVEL;
  return level * rise(k) * fall(k, n);
}

std::vector<float> stereo(uint32_t n, auto&& sample) {
  std::vector<float> out(size_t(n) * 2);
  for (uint32_t k = 0; k < n; ++k) out[2 * k] = out[2 * k + 1] = float(sample(k));
  return out;
}

}  // namespace

std::vector<float> synthesise(Substitute substitute) {
  switch (substitute) {
    case Substitute::Chime:
      return stereo(CHIME_FRAMES, [](uint32_t k) { return chime(k, CHIME_FRAMES); });
    case Substitute::Buzz:
      return stereo(BUZZ_FRAMES, [](uint32_t k) { return buzz(k, BUZZ_FRAMES); });
    case Substitute::Click: {
      uint32_t w = CLICK_SEED;
      return stereo(CLICK_FRAMES, [&w](uint32_t k) {
        w = w * LCG_MULTIPLIER + LCG_INCREMENT;
        const double r = double(w >> 16);
        const double f = fall(k, CLICK_FRAMES);
        return f * f * f * (r / 32768.0 - 1.0) * CLICK_LEVEL;
      });
    }
    case Substitute::None:
      break;
  }
  return {};
}
