// The mixer on its own: fades, loop stretches, start offsets, gains, the
// sample formats of the bank, and handles that outlive their sound.
#include "sfx/mixer.h"

#include <gtest/gtest.h>

#include <numeric>

#include "fixtures.h"

namespace {

using sfx_test::sound_of;

constexpr double FRAME_S = 1.0 / SAMPLE_RATE;

// The left channel of `frames` frames of the voices' sum.
std::vector<float> mix_left(Mixer& mixer, size_t frames) {
  std::vector<float> out(2 * frames);
  mix_voices(mixer, out);
  std::vector<float> left(frames);
  for (size_t i = 0; i < frames; ++i) left[i] = out[2 * i];
  return left;
}

// Samples 0, 1, 2, ... scaled down, so each frame says where it came from.
Sound ramp(size_t frames) {
  std::vector<float> values(frames);
  for (size_t i = 0; i < frames; ++i) values[i] = float(i) / 1024.0f;
  return sound_of(values);
}

TEST(Mixer, AFadeReachesSilenceAtItsEnd) {
  Mixer mixer;
  const Sound steady = sound_of(std::vector<float>(4000, 0.5f));
  const SoundHandle handle = *mixer_play(mixer, steady, 0.0, LoopStretch::whole(), 0.0f);
  EXPECT_EQ(mix_left(mixer, 10), std::vector<float>(10, 0.5f));

  mixer_stop(mixer, handle, float(100 * FRAME_S));  // 100 frames
  const std::vector<float> out = mix_left(mixer, 300);
  EXPECT_EQ(out[0], 0.5f);
  EXPECT_FLOAT_EQ(out[50], 0.25f);
  EXPECT_GT(out[99], 0.0f);
  EXPECT_LT(out[99], 0.01f);
  for (size_t i = 1; i < 100; ++i) EXPECT_LT(out[i], out[i - 1]) << i;  // straight down
  for (size_t i = 100; i < 300; ++i) ASSERT_EQ(out[i], 0.0f) << i;
  EXPECT_EQ(playing_voices(mixer), 0u);
}

TEST(Mixer, VolumeFadesLinearlyAndHolds) {
  Mixer mixer;
  const Sound steady = sound_of(std::vector<float>(4000, 0.8f));
  const SoundHandle handle = *mixer_play(mixer, steady, 0.0, LoopStretch::whole(), 0.0f);
  mixer_set_volume(mixer, handle, -6.0206f, float(200 * FRAME_S));  // to half over 200 frames
  const std::vector<float> out = mix_left(mixer, 400);
  EXPECT_EQ(out[0], 0.8f);
  EXPECT_NEAR(out[100], 0.6f, 1e-4);
  EXPECT_NEAR(out[200], 0.4f, 1e-4);
  EXPECT_EQ(out[399], out[200]);
  // A stop with no fade ends the sound at once.
  mixer_stop(mixer, handle, 0.0f);
  EXPECT_EQ(mix_left(mixer, 4), std::vector<float>(4, 0.0f));
}

TEST(Mixer, LoopStretchWrapsSampleExactly) {
  const Sound sound = ramp(100);
  const auto frames_of = [&](std::optional<LoopStretch> loop, double start_s, size_t frames,
                             size_t chunk) {
    Mixer mixer;
    mixer_play(mixer, sound, start_s, loop, 0.0f);
    std::vector<float> out;
    for (size_t done = 0; done < frames; done += chunk) {
      const std::vector<float> part = mix_left(mixer, std::min(chunk, frames - done));
      out.insert(out.end(), part.begin(), part.end());
    }
    std::vector<int> index(out.size());
    for (size_t i = 0; i < out.size(); ++i) index[i] = int(out[i] * 1024.0f);
    return index;
  };
  std::vector<int> expected(20);
  std::iota(expected.begin(), expected.end(), 0);
  for (int round = 0; round < 3; ++round)
    for (int i = 10; i < 20; ++i) expected.push_back(i);

  const LoopStretch stretch{10 * FRAME_S, 20 * FRAME_S};
  EXPECT_EQ(frames_of(stretch, 0.0, 50, 50), expected);
  EXPECT_EQ(frames_of(stretch, 0.0, 50, 7), expected);  // wraps inside and across buffers

  // A stretch reaching past the end stops at the end; one left empty loops the whole sound.
  const std::vector<int> tail = frames_of(LoopStretch{90 * FRAME_S, 5.0}, 0.0, 120, 64);
  EXPECT_EQ(tail[99], 99);
  EXPECT_EQ(tail[100], 90);
  const std::vector<int> whole = frames_of(LoopStretch{2.0, 3.0}, 0.0, 120, 64);
  EXPECT_EQ(whole[99], 99);
  EXPECT_EQ(whole[100], 0);
  // Started past its loop's end, a voice plays to the sound's end, then loops.
  const std::vector<int> late = frames_of(stretch, 95 * FRAME_S, 8, 8);
  EXPECT_EQ(late, (std::vector<int>{95, 96, 97, 98, 99, 10, 11, 12}));
}

TEST(Mixer, StartOffsetsAndTheEndOfAOneShot) {
  const Sound sound = ramp(100);
  Mixer mixer;
  mixer_play(mixer, sound, 97 * FRAME_S, std::nullopt, 0.0f);
  const std::vector<float> out = mix_left(mixer, 5);
  EXPECT_EQ(out, (std::vector<float>{97 / 1024.0f, 98 / 1024.0f, 99 / 1024.0f, 0.0f, 0.0f}));
  EXPECT_EQ(playing_voices(mixer), 0u);

  // A start at or past the end starts at the beginning (a 0.15 s offset on a 0.15 s sting).
  for (const double start_s : {100 * FRAME_S, 1.0}) {
    mixer_play(mixer, sound, start_s, std::nullopt, 0.0f);
    EXPECT_EQ(mix_left(mixer, 3), (std::vector<float>{0.0f, 1 / 1024.0f, 2 / 1024.0f}));
    mix_left(mixer, 100);
  }
}

TEST(Mixer, GainsInDecibels) {
  const Sound quiet = sound_of(std::vector<float>(64, 0.1f));
  const std::pair<float, float> gains[] = {{0.0f, 0.1f}, {6.0206f, 0.2f}, {-20.0f, 0.01f}};
  for (const auto& [db, expected] : gains) {
    Mixer mixer;
    mixer_play(mixer, quiet, 0.0, std::nullopt, db);
    EXPECT_NEAR(mix_left(mixer, 1)[0], expected, 1e-6) << db;
  }
}

TEST(Mixer, SixteenBitSoundsComeToFloatsAsTheyMix) {
  const Sound mono{.name = "mono", .channels = 1, .pcm = {16384, -32768, 3277}};
  const Sound stereo{.name = "stereo", .channels = 2, .pcm = {16384, -8192, 32767, 0}};
  Mixer mixer;
  mixer_play(mixer, mono, 0.0, std::nullopt, -6.0206f);  // half
  mixer_play(mixer, stereo, 0.0, std::nullopt, 0.0f);
  std::vector<float> out(8);
  mix_voices(mixer, out);
  const float half = db_to_gain(-6.0206f);
  const std::pair<float, float> expected[] = {
      {0.5f * half + 0.5f, 0.5f * half - 0.25f},  // both sides hear the mono sound;
      {-half + 32767 / 32768.0f, -half},          // the stereo one's sides stay apart
      {3277 / 32768.0f * half, 3277 / 32768.0f * half},
      {0.0f, 0.0f}};
  for (size_t i = 0; i < std::size(expected); ++i) {
    EXPECT_FLOAT_EQ(out[2 * i], expected[i].first) << i;
    EXPECT_FLOAT_EQ(out[2 * i + 1], expected[i].second) << i;
  }
  EXPECT_EQ(mono.frames(), 3u);
  EXPECT_EQ(stereo.frames(), 2u);
}

TEST(Mixer, OldHandlesTouchNothingAndVoicesRunOut) {
  Mixer mixer;
  const Sound short_sound = sound_of(std::vector<float>(4, 0.5f));
  const SoundHandle old = *mixer_play(mixer, short_sound, 0.0, std::nullopt, 0.0f);
  mix_left(mixer, 8);  // it has ended; its voice is free again
  const SoundHandle reused = *mixer_play(mixer, short_sound, 0.0, LoopStretch::whole(), 0.0f);
  ASSERT_EQ(reused.slot, old.slot);
  mixer_stop(mixer, old, 0.0f);
  mixer_set_volume(mixer, old, -60.0f, 0.0f);
  EXPECT_EQ(mix_left(mixer, 2), std::vector<float>(2, 0.5f));

  for (uint32_t i = 1; i < MIXER_VOICES; ++i)
    ASSERT_TRUE(mixer_play(mixer, short_sound, 0.0, LoopStretch::whole(), 0.0f));
  EXPECT_FALSE(mixer_play(mixer, short_sound, 0.0, std::nullopt, 0.0f));
  Mixer empty;
  EXPECT_FALSE(mixer_play(empty, Sound{}, 0.0, std::nullopt, 0.0f));  // nothing to play
}

}  // namespace
