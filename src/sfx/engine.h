// The audio engine behind one small interface: the program's mixer on the
// output device, or a recording stand-in for tests and the self-test.
#pragma once

#include <cstdint>
#include <limits>
#include <optional>

#include "sfx/sound.h"

// A stretch of a sound, in seconds, that repeats until the sound is stopped.
// The engine clamps it to the sound; one that is then empty loops the whole sound.
struct LoopStretch {
  double start_s = 0.0;
  double end_s = std::numeric_limits<double>::infinity();

  static LoopStretch whole() { return {}; }
  bool operator==(const LoopStretch&) const = default;
};

// A playing sound. The generation tells a reused voice from the sound that
// once had it: an old handle stops or re-levels nothing.
struct SoundHandle {
  uint32_t slot = 0;
  uint32_t generation = 0;
  bool operator==(const SoundHandle&) const = default;
};

// Called only from the frame loop's thread. Every sound passed to play must
// outlive the engine (the bank is dropped after it).
class AudioEngine {
 public:
  virtual ~AudioEngine() = default;

  // Starts `sound` at `start_s` (from 0 when that lies at or past its end), at
  // `volume_db`. Nothing when no voice is free.
  virtual std::optional<SoundHandle> play(const Sound& sound, double start_s,
                                          std::optional<LoopStretch> loop, float volume_db) = 0;
  // Fades the sound out linearly over `fade_s`, then lets it go.
  virtual void stop(SoundHandle handle, float fade_s) = 0;
  // Moves the sound's volume linearly to `volume_db` over `fade_s`.
  virtual void set_volume(SoundHandle handle, float volume_db, float fade_s) = 0;
};
