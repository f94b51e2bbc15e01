// The master limiter.
//
// Each frame in asks for the reduction that would bring its peak under the
// knee's curve. The largest of those over the last window (the reduction of
// the largest peak, found with a queue that keeps only candidates for the
// largest) is held, released slowly once it falls, and averaged over the
// window again; the frame that leaves, a window less one frame later, is
// scaled by it. Every frame the average covers held a reduction at least as
// deep as the leaving frame asked for, so the limiter never lets a peak
// through, and the average turns the hold into a ramp.
#include "sfx/limiter.h"

#include <algorithm>
#include <cmath>

#include "sfx/sound.h"

namespace {

constexpr uint32_t WINDOW_MASK = LIMITER_WINDOW - 1;
static_assert((LIMITER_WINDOW & WINDOW_MASK) == 0, "the rings wrap with a mask");
constexpr float KNEE_START_DB = LIMITER_CEILING_DB - LIMITER_KNEE_DB / 2.0f;
const float KNEE_START = std::pow(10.0f, KNEE_START_DB / 20.0f);
// The share of the way back to the held reduction the envelope goes each frame.
const float RELEASE_STEP = 1.0f - std::exp(-1.0f / (LIMITER_RELEASE_S * float(SAMPLE_RATE)));

void hold(Limiter& l, float peak) {
  // A later, larger peak outlives every smaller one before it.
  while (l.peak_count > 0) {
    const uint32_t last = (l.peak_first + l.peak_count - 1) & WINDOW_MASK;
    if (l.peaks[last] > peak) break;
    --l.peak_count;
  }
  const uint32_t slot = (l.peak_first + l.peak_count) & WINDOW_MASK;
  l.peaks[slot] = peak;
  l.peak_at[slot] = l.position;
  ++l.peak_count;
}

// The reduction the largest peak still in the window asks for. The knee's
// curve is worked out only when that peak changes: a held peak usually stays
// for many frames.
float held_reduction(Limiter& l) {
  while (l.peak_count > 0 && l.position - l.peak_at[l.peak_first] >= LIMITER_WINDOW) {
    l.peak_first = (l.peak_first + 1) & WINDOW_MASK;
    --l.peak_count;
  }
  const float peak = l.peak_count > 0 ? l.peaks[l.peak_first] : 0.0f;
  if (peak != l.held_peak) {
    l.held_peak = peak;
    l.held_reduction = 1.0f - limiter_gain(peak);
  }
  return l.held_reduction;
}

// The reduction to apply to the frame leaving now.
float next_reduction(Limiter& l, float peak) {
  if (peak > KNEE_START) hold(l, peak);
  const float target = held_reduction(l);
  l.envelope = target >= l.envelope ? target : l.envelope + (target - l.envelope) * RELEASE_STEP;

  const uint32_t slot = l.position & WINDOW_MASK;
  l.recent_sum += double(l.envelope) - double(l.recent[slot]);
  l.recent[slot] = l.envelope;
  if (slot == WINDOW_MASK) {
    // Summed afresh once a window, so rounding never builds up.
    l.recent_sum = 0.0;
    for (const float r : l.recent) l.recent_sum += double(r);
  }
  return float(l.recent_sum / LIMITER_WINDOW);
}

}  // namespace

float limiter_gain(float peak) {
  if (!(peak > KNEE_START)) return 1.0f;
  const float over_db = 20.0f * std::log10(peak) - KNEE_START_DB;
  const float reduction_db = over_db < LIMITER_KNEE_DB
                                 ? over_db * over_db / (2.0f * LIMITER_KNEE_DB)
                                 : over_db - LIMITER_KNEE_DB / 2.0f;
  return std::pow(10.0f, -reduction_db / 20.0f);
}

void limit(Limiter& l, std::span<float> stereo) {
  const size_t frames = stereo.size() / 2;
  for (size_t i = 0; i < frames; ++i) {
    float& left = stereo[2 * i];
    float& right = stereo[2 * i + 1];
    const float gain = 1.0f - next_reduction(l, std::max(std::abs(left), std::abs(right)));
    l.lowest_gain = std::min(l.lowest_gain, gain);
    // The oldest frame in the ring leaves as the newest takes its place.
    const uint32_t slot = 2 * (l.position & WINDOW_MASK);
    const uint32_t oldest = 2 * ((l.position + 1) & WINDOW_MASK);
    l.delay[slot] = left;
    l.delay[slot + 1] = right;
    left = l.delay[oldest] * gain;
    right = l.delay[oldest + 1] * gain;
    ++l.position;
  }
}
