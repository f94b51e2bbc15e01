// The master stage after the mixer's sum: a look-ahead peak limiter with a
// soft knee. When cheering, a sting and the show music meet, the sum can pass
// full scale; the limiter sees each peak a few milliseconds before it is
// heard, lowers the gain smoothly to meet it, and lets it back up slowly, so
// nothing clips and nothing pumps. Below the knee it only delays.
#pragma once

#include <array>
#include <cstdint>
#include <span>

// The look-ahead, in frames (5.8 ms); every frame leaves the limiter this
// many frames less one after it went in.
constexpr uint32_t LIMITER_WINDOW = 256;
// Peaks are held at or under this; the knee starts half its width below it.
constexpr float LIMITER_CEILING_DB = -1.2f;
constexpr float LIMITER_KNEE_DB = 4.0f;
// The gain comes back up with this time constant once a peak has passed.
constexpr float LIMITER_RELEASE_S = 0.15f;

// All state in fixed arrays, zero to start: nothing is allocated while the
// device's thread runs it. Gains are kept as reductions (1 - gain).
struct Limiter {
  std::array<float, 2 * LIMITER_WINDOW> delay{};  // the last frames in, stereo, a ring
  // The peaks over the knee within the window ahead, largest first, each
  // with the frame it came in at: a queue in a ring, so the largest is at hand.
  std::array<float, LIMITER_WINDOW> peaks{};
  std::array<uint32_t, LIMITER_WINDOW> peak_at{};
  uint32_t peak_first = 0;
  uint32_t peak_count = 0;
  float held_peak = 0.0f;       // the largest of them, and
  float held_reduction = 0.0f;  // the reduction it asks for, worked out when it changes
  float envelope = 0.0f;        // the held reduction, released slowly
  // The envelope over the last window, averaged: the reduction applied, which
  // thus moves into a peak along a ramp as long as the look-ahead.
  std::array<float, LIMITER_WINDOW> recent{};
  double recent_sum = 0.0;
  uint32_t position = 0;     // frames taken in so far (wrapping)
  float lowest_gain = 1.0f;  // the lowest gain applied since it was last reset
};

// Runs interleaved stereo frames through the limiter, in place.
void limit(Limiter& limiter, std::span<float> stereo);

// The gain the knee asks for a frame whose louder side peaks at `peak`.
float limiter_gain(float peak);
