// The mixer: voices, fades and the mixing loop.
#include "sfx/mixer.h"

#include <algorithm>
#include <cmath>

namespace {

// Seconds to frames, rounded, within 0..limit (not-a-number and negatives are 0).
uint32_t to_frames(double seconds, uint32_t limit) {
  if (!(seconds > 0.0)) return 0;
  const double frames = seconds * SAMPLE_RATE;
  if (frames >= double(limit)) return limit;
  return std::min(uint32_t(std::llround(frames)), limit);
}

Voice* find_voice(Mixer& mixer, SoundHandle handle) {
  if (handle.slot >= mixer.voices.size()) return nullptr;
  Voice& voice = mixer.voices[handle.slot];
  return voice.active && voice.generation == handle.generation ? &voice : nullptr;
}

float fade_step(const Voice& v) {
  return (v.fade_to - v.fade_from) / float(v.fade_length);
}

float current_gain(const Voice& v) {
  return v.fade_length ? v.fade_from + fade_step(v) * float(v.fade_done) : v.gain;
}

void start_fade(Voice& v, float to, float fade_s) {
  const uint32_t length = to_frames(fade_s, UINT32_MAX);
  v.fade_from = current_gain(v);
  v.fade_to = to;
  v.fade_length = length;
  v.fade_done = 0;
  if (length == 0) {
    v.gain = to;
    if (v.stopping) v.active = false;
  }
}

// 16-bit samples come to the float range as they are mixed.
constexpr float PCM_SCALE = 1.0f / 32768.0f;

// Adds `count` frames of the voice, from where it stands, into `out`, reading
// samples of type S in C channels; `scale` brings them to the float range.
// The caller has cut the span so no loop end, sound end or fade end lies inside.
template <typename S, uint32_t C>
void add_span_of(const Voice& v, const S* samples, float scale, float* out, uint32_t count) {
  const S* in = samples + size_t(v.position) * C;
  const auto add = [&](uint32_t i, float g) {
    const float left = float(in[C * i]) * g;
    out[2 * i] += left;
    out[2 * i + 1] += C == 2 ? float(in[C * i + 1]) * g : left;
  };
  if (v.fade_length == 0) {
    const float g = v.gain * scale;
    if constexpr (C == 2) {
      for (uint32_t i = 0; i < 2 * count; ++i) out[i] += float(in[i]) * g;  // one flat run
    } else {
      for (uint32_t i = 0; i < count; ++i) add(i, g);
    }
    return;
  }
  const float from = v.fade_from;
  const float step = fade_step(v);
  const uint32_t done = v.fade_done;
  for (uint32_t i = 0; i < count; ++i) add(i, (from + step * float(done + i)) * scale);
}

// Chooses the inner loop for the voice's sample format once per span.
void add_span(const Voice& v, float* out, uint32_t count) {
  if (v.pcm) {
    if (v.channels == 1) return add_span_of<int16_t, 1>(v, v.pcm, PCM_SCALE, out, count);
    return add_span_of<int16_t, 2>(v, v.pcm, PCM_SCALE, out, count);
  }
  if (v.channels == 1) return add_span_of<float, 1>(v, v.samples, 1.0f, out, count);
  add_span_of<float, 2>(v, v.samples, 1.0f, out, count);
}

void mix_voice(Voice& v, float* out, uint32_t frames) {
  uint32_t done = 0;
  while (done < frames && v.active) {
    const uint32_t end = v.looping && v.position < v.loop_end ? v.loop_end : v.frames;
    uint32_t count = std::min(frames - done, end - v.position);
    if (v.fade_length) count = std::min(count, v.fade_length - v.fade_done);
    add_span(v, out + size_t(done) * 2, count);
    done += count;
    v.position += count;
    if (v.fade_length && (v.fade_done += count) == v.fade_length) {
      v.gain = v.fade_to;
      v.fade_length = 0;
      if (v.stopping) v.active = false;
    }
    if (v.position == end) {
      if (v.looping) {
        v.position = v.loop_start;
      } else {
        v.active = false;
      }
    }
  }
}

}  // namespace

float db_to_gain(float db) {
  return std::pow(10.0f, db / 20.0f);
}

std::optional<SoundHandle> mixer_play(Mixer& mixer, const Sound& sound, double start_s,
                                      std::optional<LoopStretch> loop, float volume_db) {
  const uint32_t frames = sound.frames();
  if (frames == 0) return std::nullopt;
  const auto free_voice = std::find_if(mixer.voices.begin(), mixer.voices.end(),
                                       [](const Voice& v) { return !v.active; });
  if (free_voice == mixer.voices.end()) return std::nullopt;

  Voice& v = *free_voice;
  const uint32_t generation = v.generation + 1;
  v = Voice{};
  v.generation = generation;
  v.pcm = sound.pcm.empty() ? nullptr : sound.pcm.data();
  v.samples = sound.pcm.empty() ? sound.samples.data() : nullptr;
  v.channels = sound.channels;
  v.frames = frames;
  v.position = to_frames(start_s, frames);
  if (v.position >= frames) v.position = 0;
  if (loop) {
    v.looping = true;
    v.loop_start = to_frames(loop->start_s, frames);
    v.loop_end = to_frames(loop->end_s, frames);
    if (v.loop_start >= v.loop_end) {
      v.loop_start = 0;
      v.loop_end = frames;
    }
  }
  v.gain = db_to_gain(volume_db);
  v.active = true;
  return SoundHandle{uint32_t(free_voice - mixer.voices.begin()), generation};
}

void mixer_stop(Mixer& mixer, SoundHandle handle, float fade_s) {
  Voice* v = find_voice(mixer, handle);
  if (!v || v->stopping) return;
  v->stopping = true;
  start_fade(*v, 0.0f, fade_s);
}

void mixer_set_volume(Mixer& mixer, SoundHandle handle, float volume_db, float fade_s) {
  Voice* v = find_voice(mixer, handle);
  if (!v || v->stopping) return;  // a sound on its way out stays on its way out
  start_fade(*v, db_to_gain(volume_db), fade_s);
}

void mix_voices(Mixer& mixer, std::span<float> out) {
  std::fill(out.begin(), out.end(), 0.0f);
  const auto frames = uint32_t(out.size() / 2);
  for (Voice& v : mixer.voices)
    if (v.active) mix_voice(v, out.data(), frames);
}

void mix(Mixer& mixer, std::span<float> out) {
  mix_voices(mixer, out);
  limit(mixer.limiter, out);
  // The limiter keeps peaks under its ceiling; this only stops what no sum
  // of sounds makes, should it ever come, from reaching the device.
  for (float& sample : out) sample = std::clamp(sample, -1.0f, 1.0f);
}

uint32_t playing_voices(const Mixer& mixer) {
  return uint32_t(std::count_if(mixer.voices.begin(), mixer.voices.end(),
                                [](const Voice& v) { return v.active; }));
}
