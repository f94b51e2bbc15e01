// SDL's audio device pulling from the mixer. SDL calls fill_device on its own
// thread with the device lock held; the frame loop's commands take that same
// lock for the few instructions they need, so the mixer needs no lock of its own.
#include "sfx/device/sdl_engine.h"

#include <SDL.h>

#include "sfx/device/parked_stderr.h"
#include "sfx/mixer_engine.h"

namespace {

// About 23 ms a buffer: short enough that a cue lands with its frame.
constexpr Uint16 DEVICE_BUFFER_FRAMES = 1024;
constexpr Uint8 STEREO = 2;

void SDLCALL fill_device(void* mixer, Uint8* stream, int bytes) {
  mix(*static_cast<Mixer*>(mixer),
      std::span(reinterpret_cast<float*>(stream), size_t(bytes) / sizeof(float)));
}

class DeviceLock {
 public:
  explicit DeviceLock(SDL_AudioDeviceID device) : device_(device) { SDL_LockAudioDevice(device_); }
  ~DeviceLock() { SDL_UnlockAudioDevice(device_); }
  DeviceLock(const DeviceLock&) = delete;
  DeviceLock& operator=(const DeviceLock&) = delete;

 private:
  SDL_AudioDeviceID device_;
};

// Holds a reference on SDL's audio subsystem from construction to destruction.
class SdlEngine final : public MixerEngine {
 public:
  SDL_AudioDeviceID device = 0;  // 0 until opened; reads the mixer on its own thread

  ~SdlEngine() override {
    if (device != 0) SDL_CloseAudioDevice(device);  // waits for a running fill_device
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
  }

  std::optional<SoundHandle> play(const Sound& sound, double start_s,
                                  std::optional<LoopStretch> loop, float volume_db) override {
    DeviceLock lock(device);
    return MixerEngine::play(sound, start_s, loop, volume_db);
  }
  void stop(SoundHandle handle, float fade_s) override {
    DeviceLock lock(device);
    MixerEngine::stop(handle, fade_s);
  }
  void set_volume(SoundHandle handle, float volume_db, float fade_s) override {
    DeviceLock lock(device);
    MixerEngine::set_volume(handle, volume_db, fade_s);
  }
};

// Opens the device as open_sdl_engine says; a failure on the way closes what
// was opened (the engine's destructor quits the subsystem).
std::unique_ptr<AudioEngine> open_device() {
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) return nullptr;
  // The mixer's address goes to SDL, so the engine is in place before the device opens.
  auto engine = std::make_unique<SdlEngine>();
  SDL_AudioSpec want{};
  want.freq = int(SAMPLE_RATE);
  want.format = AUDIO_F32SYS;
  want.channels = STEREO;
  want.samples = DEVICE_BUFFER_FRAMES;
  want.callback = fill_device;
  want.userdata = &engine->mixer;
  // No changes allowed: SDL converts to whatever the hardware wants, the mixer
  // always sees float stereo at its own rate.
  SDL_AudioSpec have{};
  engine->device = SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);
  if (engine->device == 0) return nullptr;
  SDL_PauseAudioDevice(engine->device, 0);
  return engine;
}

}  // namespace

std::unique_ptr<AudioEngine> open_sdl_engine() {
  // With no sound card, ALSA lists everything it tried on standard error.
  return with_stderr_parked(open_device);
}
