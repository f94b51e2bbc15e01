// The mixer behind the engine interface, with nothing around it: the mixdown
// tool renders through it offline, and the device engine wraps each call in
// the audio device's lock.
#pragma once

#include "sfx/engine.h"
#include "sfx/mixer.h"

class MixerEngine : public AudioEngine {
 public:
  Mixer mixer;

  std::optional<SoundHandle> play(const Sound& sound, double start_s,
                                  std::optional<LoopStretch> loop, float volume_db) override {
    return mixer_play(mixer, sound, start_s, loop, volume_db);
  }
  void stop(SoundHandle handle, float fade_s) override { mixer_stop(mixer, handle, fade_s); }
  void set_volume(SoundHandle handle, float volume_db, float fade_s) override {
    mixer_set_volume(mixer, handle, volume_db, fade_s);
  }
};
