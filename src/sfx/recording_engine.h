// An engine that plays nothing and remembers everything it was asked: for the
// tests and for the self-test's unmuted run, which must not reach a device.
#pragma once

#include <optional>
#include <string_view>
#include <vector>

#include "sfx/engine.h"

struct Playback {
  std::string_view name;  // the sound's catalogue name
  double start_s = 0.0;
  std::optional<LoopStretch> loop;
  float volume_db = 0.0f;  // as started, then as last set
  float volume_fade_s = 0.0f;
  bool stopped = false;
  float stop_fade_s = 0.0f;
};

class RecordingEngine : public AudioEngine {
 public:
  // Every play in order; a handle's slot is its index here. Sounds never end
  // by themselves: a playback is playing until it is stopped.
  std::vector<Playback> playbacks;

  std::optional<SoundHandle> play(const Sound& sound, double start_s,
                                  std::optional<LoopStretch> loop, float volume_db) override;
  void stop(SoundHandle handle, float fade_s) override;
  void set_volume(SoundHandle handle, float volume_db, float fade_s) override;

  // The playbacks of `name` that have not been stopped.
  std::vector<const Playback*> playing(std::string_view name) const;
};
