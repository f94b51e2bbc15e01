// The game's own mixer: a fixed set of voices summed into stereo floats, with
// loop stretches and linear fades, reading each sound's samples as the bank
// keeps them (16-bit or float, mono or stereo), then the master limiter.
// Plain data; the device engine guards it with the audio device's lock, tests
// and benchmarks drive it directly.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <span>

#include "sfx/engine.h"
#include "sfx/limiter.h"
#include "sfx/sound.h"

constexpr uint32_t MIXER_VOICES = 64;

struct Voice {
  // The sound's interleaved frames, owned by the bank: 16-bit or float, one set.
  const int16_t* pcm = nullptr;
  const float* samples = nullptr;
  uint8_t channels = 2;  // 1: the one channel goes to both sides
  uint32_t frames = 0;
  uint32_t position = 0;  // the next frame to play
  bool looping = false;
  uint32_t loop_start = 0;  // loop_start < loop_end <= frames
  uint32_t loop_end = 0;
  float gain = 1.0f;  // linear, while no fade runs
  // A fade runs from fade_from to fade_to over fade_length frames (0: none).
  float fade_from = 0.0f;
  float fade_to = 0.0f;
  uint32_t fade_length = 0;
  uint32_t fade_done = 0;
  bool stopping = false;  // let go once the fade ends
  bool active = false;
  uint32_t generation = 0;  // bumped by every play into this voice
};

struct Mixer {
  std::array<Voice, MIXER_VOICES> voices{};
  Limiter limiter;
};

// 10^(dB / 20).
float db_to_gain(float db);

// Takes a free voice for `sound` (nothing when all are busy, or the sound is
// empty). A start at or past the end starts at 0; the loop stretch is clamped
// to the sound and loops the whole sound when that leaves it empty. A voice
// that started past its loop's end plays to the sound's end, then loops.
std::optional<SoundHandle> mixer_play(Mixer& mixer, const Sound& sound, double start_s,
                                      std::optional<LoopStretch> loop, float volume_db);
void mixer_stop(Mixer& mixer, SoundHandle handle, float fade_s);
void mixer_set_volume(Mixer& mixer, SoundHandle handle, float volume_db, float fade_s);

// Overwrites `out` (interleaved stereo, out.size() / 2 frames) with the sum of
// every playing voice, and moves the voices on.
void mix_voices(Mixer& mixer, std::span<float> out);

// What the device plays: the voices' sum through the limiter (so it lags the
// sum by LIMITER_WINDOW - 1 frames), held within [-1, 1].
void mix(Mixer& mixer, std::span<float> out);

uint32_t playing_voices(const Mixer& mixer);
