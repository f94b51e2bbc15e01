// The master limiter: it only delays what stays under its knee, holds every
// peak under its ceiling along a ramp it starts ahead of the peak, lets go
// slowly, and does not care how the device cuts the stream into buffers.
#include "sfx/limiter.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "fixtures.h"
#include "sfx/mixer.h"
#include "support/alloc_counter.h"

namespace {

const float CEILING = std::pow(10.0f, LIMITER_CEILING_DB / 20.0f);
constexpr uint32_t LAG = LIMITER_WINDOW - 1;

// Runs stereo frames through a fresh limiter in buffers of `chunk` frames.
std::vector<float> limited(std::vector<float> stereo, size_t chunk, Limiter& limiter) {
  for (size_t at = 0; at < stereo.size(); at += 2 * chunk)
    limit(limiter, std::span(stereo).subspan(at, std::min(2 * chunk, stereo.size() - at)));
  return stereo;
}

float largest(const std::vector<float>& samples) {
  float most = 0.0f;
  for (const float s : samples) most = std::max(most, std::abs(s));
  return most;
}

TEST(Limiter, UnderTheKneeItOnlyWaitsTheLookAhead) {
  std::vector<float> in(2 * 3000);
  for (size_t i = 0; i < in.size(); ++i) in[i] = 0.68f * float(std::sin(0.01 * double(i)));
  Limiter limiter;
  const std::vector<float> out = limited(in, 100, limiter);
  for (size_t i = 0; i < 2 * LAG; ++i) ASSERT_EQ(out[i], 0.0f) << i;
  for (size_t i = 2 * LAG; i < out.size(); ++i) ASSERT_EQ(out[i], in[i - 2 * LAG]) << i;
  EXPECT_EQ(limiter.lowest_gain, 1.0f);
}

TEST(Limiter, TheKneeBendsUpToTheCeilingAndNoFurther) {
  const float knee_start = std::pow(10.0f, (LIMITER_CEILING_DB - LIMITER_KNEE_DB / 2) / 20.0f);
  const float knee_end = std::pow(10.0f, (LIMITER_CEILING_DB + LIMITER_KNEE_DB / 2) / 20.0f);
  float previous = 0.0f;
  for (float peak = 0.05f; peak < 8.0f; peak *= 1.01f) {
    const float out = peak * limiter_gain(peak);
    if (peak <= knee_start) {
      EXPECT_EQ(limiter_gain(peak), 1.0f) << peak;
    }
    if (peak >= knee_end) {
      EXPECT_NEAR(out, CEILING, 1e-5) << peak;
    }
    EXPECT_LE(out, CEILING * 1.000001f) << peak;
    EXPECT_GE(out, previous * 0.999999f) << peak;  // louder in, never quieter out
    previous = out;
  }
}

// The mixer's old clipping case: two loud sounds summing far past full scale.
TEST(Limiter, ALoudSumIsHeldAtTheCeiling) {
  const Sound loud = sfx_test::sound_of(std::vector<float>(SAMPLE_RATE, 0.8f));
  Mixer mixer;
  mixer_play(mixer, loud, 0.0, std::nullopt, 0.0f);
  mixer_play(mixer, loud, 0.0, std::nullopt, 0.0f);
  std::vector<float> out(2 * SAMPLE_RATE / 2);
  mix(mixer, out);
  EXPECT_LE(largest(out), CEILING * 1.000001f);
  EXPECT_NEAR(out[2 * 5000], CEILING, 1e-4);       // left at the ceiling,
  EXPECT_NEAR(out[2 * 5000 + 1], -CEILING, 1e-4);  // right at its mirror
}

TEST(Limiter, TheGainGoesDownAlongARampBeforeALoudPassage) {
  constexpr size_t LOUD_FROM = 2000;
  constexpr float QUIET = 0.4f, LOUD = 1.6f;
  std::vector<float> in(2 * 8000, QUIET);
  std::fill(in.begin() + 2 * LOUD_FROM, in.end(), LOUD);
  Limiter limiter;
  const std::vector<float> out = limited(in, 512, limiter);
  EXPECT_LE(largest(out), CEILING * 1.000001f);
  // The quiet frames just before it come down in even steps, so the loud
  // passage arrives at the ceiling without a jump.
  const float step = QUIET * (1.0f - CEILING / LOUD) / LIMITER_WINDOW;
  for (size_t i = LOUD_FROM - LIMITER_WINDOW; i + 1 < LOUD_FROM; ++i)
    ASSERT_NEAR(out[2 * (i + LAG)] - out[2 * (i + LAG + 1)], step, step * 0.01f) << i;
  EXPECT_NEAR(out[2 * (LOUD_FROM + LAG)], CEILING, 1e-5);
}

TEST(Limiter, ASpikeIsMetAheadAndLetGoSlowly) {
  constexpr size_t SPIKE = 1000;
  constexpr float QUIET = 0.25f;
  std::vector<float> in(2 * 2 * SAMPLE_RATE, QUIET);
  in[2 * SPIKE] = 2.0f;
  Limiter whole;
  const std::vector<float> out = limited(in, in.size() / 2, whole);
  Limiter pieces;
  EXPECT_EQ(limited(in, 37, pieces), out);  // the device's buffers make no difference

  EXPECT_LE(largest(out), CEILING * 1.000001f);
  const size_t spike_out = SPIKE + LAG;  // where the spike is heard
  EXPECT_LT(out[2 * spike_out], 2.0f * CEILING / 2.0f * 1.000001f);
  // Untouched until the spike comes into view.
  for (size_t i = 0; i + LAG < SPIKE; ++i) ASSERT_EQ(out[2 * (i + LAG)], QUIET) << i;
  // Still well down 20 ms after it, back to within 0.05 dB a second and a half on.
  const float deepest = 1.0f - whole.lowest_gain;
  EXPECT_NEAR(deepest, 1.0f - CEILING / 2.0f, 1e-3);
  const auto gain_at = [&](double seconds) {
    return out[2 * (spike_out + size_t(seconds * SAMPLE_RATE))] / QUIET;
  };
  EXPECT_LT(gain_at(0.02), 1.0f - 0.8f * deepest);
  EXPECT_GT(gain_at(1.5), std::pow(10.0f, -0.05f / 20.0f));
}

TEST(Limiter, MixingAllocatesNothing) {
  const Sound mono{.name = "mono", .channels = 1, .pcm = std::vector<int16_t>(50000, 30000)};
  const Sound stereo{.name = "stereo", .channels = 2, .pcm = std::vector<int16_t>(100000, -30000)};
  const Sound floats = sfx_test::sound_of(std::vector<float>(50000, 0.9f));
  Mixer mixer;
  const SoundHandle fading = *mixer_play(mixer, mono, 0.0, LoopStretch::whole(), 0.0f);
  mixer_play(mixer, stereo, 0.0, std::nullopt, 3.0f);
  mixer_play(mixer, floats, 0.0, LoopStretch{0.1, 0.5}, 0.0f);
  mixer_stop(mixer, fading, 0.5f);
  std::vector<float> out(2 * 1024);
  const uint64_t before = heap_allocations();
  for (int buffer = 0; buffer < 100; ++buffer) mix(mixer, out);
  EXPECT_EQ(heap_allocations(), before);
  EXPECT_LE(largest(out), CEILING * 1.000001f);
}

}  // namespace
