// The recording engine.
#include "sfx/recording_engine.h"

namespace {

// Every handle carries this one generation. Slots are never reused, because playbacks only grow,
// so a slot alone tells plays apart.
constexpr uint32_t RECORDED_GENERATION = 1;

}  // namespace

std::optional<SoundHandle> RecordingEngine::play(const Sound& sound, double start_s,
                                                 std::optional<LoopStretch> loop, float volume_db) {
  // Both fades start at zero and the playback is not stopped. The new entry's index becomes the
  // handle's slot.
  playbacks.push_back({sound.name, start_s, loop, volume_db, 0.0f, false, 0.0f});
  return SoundHandle{uint32_t(playbacks.size() - 1), RECORDED_GENERATION};
}

void RecordingEngine::stop(SoundHandle handle, float fade_s) {
  // Out-of-range slots and playbacks already stopped are ignored, so a second stop keeps the first
  // stop's fade.
  if (handle.slot >= playbacks.size() || playbacks[handle.slot].stopped) return;
  playbacks[handle.slot].stopped = true;
  playbacks[handle.slot].stop_fade_s = fade_s;
}

void RecordingEngine::set_volume(SoundHandle handle, float volume_db, float fade_s) {
  // A stopped playback keeps the volume it had when it was stopped.
  if (handle.slot >= playbacks.size() || playbacks[handle.slot].stopped) return;
  playbacks[handle.slot].volume_db = volume_db;
  playbacks[handle.slot].volume_fade_s = fade_s;
}

// The pointers point into playbacks, so any later play that makes the vector reallocate leaves
// them dangling.
std::vector<const Playback*> RecordingEngine::playing(std::string_view name) const {
  std::vector<const Playback*> out;
  for (const Playback& p : playbacks)
    if (p.name == name && !p.stopped) out.push_back(&p);
  return out;
}
