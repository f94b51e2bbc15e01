// The audio layer the frame loop owns: the loading thread and the bank it
// sends, the one attempt at the output device, one-shots waiting for the bank,
// timed cuts, station loops, the murmur of the house, the music and its level.
// Every function runs on the frame loop's thread; `now_ms` is that loop's
// monotonic clock in milliseconds.
#pragma once

#include <array>
#include <chrono>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <future>
#include <memory>
#include <optional>
#include <span>
#include <thread>
#include <vector>

#include "sfx/bank.h"
#include "sfx/catalogue.h"
#include "sfx/engine.h"
#include "sim/show.h"

// Opens the engine on the default output device; null when there is none.
using EngineOpener = std::function<std::unique_ptr<AudioEngine>()>;

// The standard fade for stopping one-shots, station loops and the murmur.
constexpr float STANDARD_FADE_S = 0.35f;
// One-shots asked for before the bank arrives wait, at most this many and this long.
constexpr size_t PENDING_CAPACITY = 8;
constexpr uint64_t PENDING_MAX_AGE_MS = 1000;

// Music levels, as the title menu's Volume line cycles them; effects, crowd,
// stings and loops always play at their own gains.
constexpr uint8_t VOLUME_LOUD = 0;
constexpr uint8_t VOLUME_SOFT = 1;
constexpr uint8_t VOLUME_OFF = 2;
constexpr uint8_t VOLUME_LEVELS = 3;

struct PendingRequest {
  SoundId id = 0;
  uint64_t requested_ms = 0;
};

struct TimedStop {
  SoundHandle handle;
  uint64_t stop_ms = 0;
};

struct PlayingMusic {
  MusicTrack track = MusicTrack::Title;
  SoundHandle handle;
};

struct AudioState {
  bool muted = false;        // ORLOP_MUTE, fixed for the run: the device is never opened
  EngineOpener open_engine;  // how the one attempt opens the device
  uint32_t open_count = 0;              // attempts at opening the device (0 or 1)
  uint32_t played_count = 0;            // sounds started
  std::optional<SoundBank> bank;        // once arrived; before the engine, which points into it
  std::unique_ptr<AudioEngine> engine;  // the open device, or null
  std::future<SoundBank> bank_channel;  // from the loading thread until the bank arrives
  std::array<PendingRequest, PENDING_CAPACITY> pending{};
  uint8_t pending_count = 0;
  std::vector<TimedStop> timed;  // one-shots with a cut
  std::array<std::optional<SoundHandle>, STATION_COUNT> station_loops;
  std::array<bool, STATION_COUNT> station_wanted{};
  std::optional<SoundHandle> ambience;  // the murmur of the house
  std::optional<PlayingMusic> music;
  uint8_t volume_level = VOLUME_LOUD;  // 0 loud, 1 soft, 2 off; never saved
  std::jthread loader;  // last, so it is stopped and joined before anything else goes
};

// A state with no loading thread (its bank_channel unset).
AudioState new_audio_state(bool muted, EngineOpener open_engine);

// new_audio_state, plus the loading thread: it reads the delivery of
// `game_folder` itself and sends the whole bank once. Returns at once.
AudioState start_audio(const std::filesystem::path& game_folder, bool muted,
                       EngineOpener open_engine);

// The single attempt at the output device: nothing when muted or already
// tried; a failed attempt leaves the run silent.
void open_device(AudioState& audio);

// Collects the bank once it has arrived (starting held stations' loops and
// the one-shots that waited at most a second), then stops the due cuts.
void poll(AudioState& audio, uint64_t now_ms);

// Waits up to `timeout` for the bank, then polls. True when the bank is here.
bool wait_for_bank(AudioState& audio, std::chrono::milliseconds timeout, uint64_t now_ms);

// Plays a sound with its own start offset and gain plus `extra_db`, and counts
// it. Nothing when the device is closed, the bank has not arrived or the
// sound is absent.
std::optional<SoundHandle> play(AudioState& audio, SoundId id, std::optional<LoopStretch> loop,
                                float extra_db);
void stop(AudioState& audio, SoundHandle handle, float fade_s);
void set_volume(AudioState& audio, SoundHandle handle, float volume_db, float fade_s);

// A one-shot: waits in the pending queue while the bank is loading (only with
// the device open), and is cut after its sound's cut time.
void play_one_shot(AudioState& audio, SoundId id, uint64_t now_ms);

// Keeps a playing track of the same group (a different ending track replaces
// the playing one); otherwise fades the old track out and starts `track` at
// the level's volume, when it can.
void set_music(AudioState& audio, MusicTrack track);

// The Volume line: the next level, the playing track restarted at it.
void change_volume(AudioState& audio);

// The frame's events as sounds, in order; polls first, so call it every frame.
void play_events(AudioState& audio, std::span<const uint32_t> events, uint64_t now_ms);

// The murmur of the house and the music for the show's phase; every frame,
// after play_events.
void update_for_phase(AudioState& audio, const Show& show);

// Closes the device and stops and joins the loading thread (it gives up
// between two sounds). A bank already collected stays.
void close_audio(AudioState& audio);
