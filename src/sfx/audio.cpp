// The audio state: loading thread, device, bank arrival, one-shots, cuts and music.
#include "sfx/audio.h"

#include "sfx/audio_internal.h"

namespace {

// Reserving room lets play_one_shot push cuts without allocating until 64 cuts are held.
constexpr size_t TIMED_RESERVE = 64;
constexpr float MUSIC_FADE_S = 0.6f;
// A level change restarts the track at once, with just enough fade not to click.
constexpr float LEVEL_CHANGE_FADE_S = 0.01f;
// This is indexed by volume_level. set_music returns at VOLUME_OFF before indexing, so only 0 and
// 1 reach it.
constexpr std::array<float, VOLUME_LEVELS - 1> MUSIC_DB = {-6.0f, -16.0f};  // loud, soft

bool is_ending_track(MusicTrack track) {
  // The ending tracks must come first in MusicTrack, up to EndClosed. They all take EndBow's value
  // as their group.
  return track <= MusicTrack::EndClosed;
}

// Title, show and hurry are groups of their own; the four ending tracks share one.
uint8_t music_group(MusicTrack track) {
  return is_ending_track(track) ? uint8_t(MusicTrack::EndBow) : uint8_t(track);
}

// Plays what waited for the bank at most a second, in request order; the rest is dropped.
void play_fresh_pending(AudioState& a, uint64_t now_ms) {
  // The bank is already set here, so play_one_shot plays rather than queueing again. A request at
  // 500 still plays at now 1500 and is dropped at 1501.
  for (uint8_t i = 0; i < a.pending_count; ++i)
    if (a.pending[i].requested_ms + PENDING_MAX_AGE_MS >= now_ms)
      play_one_shot(a, a.pending[i].id, now_ms);
}

void receive_bank(AudioState& a, uint64_t now_ms) {
  // There is nothing to do once the bank is held, or when there is no channel, as after
  // new_audio_state or after the one get.
  if (a.bank || !a.bank_channel.valid()) return;
  // A zero wait keeps the frame from blocking.
  if (a.bank_channel.wait_for(std::chrono::seconds(0)) != std::future_status::ready) return;
  try {
    a.bank = a.bank_channel.get();
  } catch (const std::future_error&) {
    // The loading thread ended without a bank: the run stays silent.
  }
  // Clearing the channel after its single get makes later polls return at 613.
  a.bank_channel = {};
  if (a.bank) {
    start_wanted_loops(a);
    play_fresh_pending(a, now_ms);  // the bank is here, so nothing joins the queue meanwhile
  }
  // The queue empties either way. Without a bank, the waiting one-shots are dropped.
  a.pending_count = 0;
}

void stop_due_cuts(AudioState& a, uint64_t now_ms) {
  // A cut is due at exactly stop_ms. Each due cut is faded out and removed.
  std::erase_if(a.timed, [&](const TimedStop& cut) {
    if (now_ms < cut.stop_ms) return false;
    stop(a, cut.handle, STANDARD_FADE_S);
    return true;
  });
}

}  // namespace

AudioState new_audio_state(bool muted, EngineOpener open_engine) {
  AudioState a;
  a.muted = muted;
  a.open_engine = std::move(open_engine);
  a.timed.reserve(TIMED_RESERVE);
  return a;
}

AudioState start_audio(const std::filesystem::path& game_folder, bool muted,
                       EngineOpener open_engine) {
  AudioState a = new_audio_state(muted, std::move(open_engine));
  std::promise<SoundBank> channel;
  a.bank_channel = channel.get_future();
  // The thread owns its copy of the folder and the promise. If no bank is set, the promise is
  // destroyed unset, and the future then throws the future_error that receive_bank catches.
  a.loader = std::jthread(
      [folder = game_folder, channel = std::move(channel)](std::stop_token stop) mutable {
        try {
          DeliveryReport report = open_delivery(folder);
          if (std::optional<SoundBank> bank = load_bank(report, stop))
            channel.set_value(std::move(*bank));
        } catch (...) {
          // Out of memory while decoding: the channel closes without a bank.
        }
      });
  return a;
}

void open_device(AudioState& a) {
  if (a.muted || a.open_count != 0) return;
  // The count rises before the attempt, so a null engine or an empty opener is never tried again.
  ++a.open_count;
  if (a.open_engine) a.engine = a.open_engine();
}

void poll(AudioState& a, uint64_t now_ms) {
  receive_bank(a, now_ms);
  stop_due_cuts(a, now_ms);
}

bool wait_for_bank(AudioState& a, std::chrono::milliseconds timeout, uint64_t now_ms) {
  // The wait blocks only while a bank is still expected.
  if (!a.bank && a.bank_channel.valid()) a.bank_channel.wait_for(timeout);
  poll(a, now_ms);
  return a.bank.has_value();
}

std::optional<SoundHandle> play(AudioState& a, SoundId id, std::optional<LoopStretch> loop,
                                float extra_db) {
  if (!a.engine || !a.bank) return std::nullopt;
  const Sound* sound = find_sound(*a.bank, id);
  if (!sound) return std::nullopt;
  const PlaybackSettings settings = playback_settings(id);
  const std::optional<SoundHandle> handle =
      a.engine->play(*sound, settings.start_s, loop, settings.gain_db + extra_db);
  if (handle) ++a.played_count;
  return handle;
}

void stop(AudioState& a, SoundHandle handle, float fade_s) {
  if (a.engine) a.engine->stop(handle, fade_s);
}

void set_volume(AudioState& a, SoundHandle handle, float volume_db, float fade_s) {
  if (a.engine) a.engine->set_volume(handle, volume_db, fade_s);
}

void stop_and_forget(AudioState& a, std::optional<SoundHandle>& handle, float fade_s) {
  if (handle) stop(a, *handle, fade_s);
  handle.reset();
}

void play_one_shot(AudioState& a, SoundId id, uint64_t now_ms) {
  if (!a.bank) {
    // Requests are queued only with the device open, since play would do nothing without one. A
    // full queue drops new requests.
    if (a.engine && a.pending_count < PENDING_CAPACITY) a.pending[a.pending_count++] = {id, now_ms};
    return;
  }
  const std::optional<SoundHandle> handle = play(a, id, std::nullopt, 0.0f);
  const std::optional<double> cut = playback_settings(id).cut_after_s;
  // The cut time is rounded to the nearest millisecond: 0.25 s gives now_ms + 250.
  if (handle && cut) a.timed.push_back({*handle, now_ms + uint64_t(*cut * 1000.0 + 0.5)});
}

void set_music(AudioState& a, MusicTrack track) {
  if (a.music) {
    const MusicTrack playing = a.music->track;
    // If EndBow is playing, a request for EndBow keeps it, while another ending replaces it. Title
    // and show are different groups, so each replaces the other.
    if (music_group(playing) == music_group(track) && (playing == track || !is_ending_track(track)))
      return;
    stop(a, a.music->handle, MUSIC_FADE_S);
    a.music.reset();
  }
  // At VOLUME_OFF the old track has already stopped, so silence follows.
  if (a.volume_level >= VOLUME_OFF) return;
  // Ending tracks play once, and the others loop whole.
  const std::optional<LoopStretch> loop =
      is_ending_track(track) ? std::nullopt : std::optional(LoopStretch::whole());
  if (const auto handle = play(a, music_sound(track), loop, MUSIC_DB[a.volume_level]))
    a.music = PlayingMusic{track, *handle};
}

void change_volume(AudioState& a) {
  // The level cycles 0, 1, 2, 0.
  a.volume_level = uint8_t((a.volume_level + 1) % VOLUME_LEVELS);
  if (!a.music) return;
  const MusicTrack track = a.music->track;
  stop(a, a.music->handle, LEVEL_CHANGE_FADE_S);
  // The reset is needed, or set_music would keep the same track at its old gain.
  a.music.reset();
  set_music(a, track);
}

void close_audio(AudioState& a) {
  // The device goes first, then the loading thread is stopped and joined. The bank already
  // collected stays.
  a.engine.reset();
  a.ambience.reset();
  a.music.reset();
  a.station_loops = {};
  a.timed.clear();
  if (a.loader.joinable()) {
    a.loader.request_stop();
    a.loader.join();
  }
  a.bank_channel = {};
}
