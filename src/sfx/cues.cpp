// The show's events and phases as sounds: one-shots, station loops, the
// murmur of the house and the choice of music.
#include <algorithm>

#include "sfx/audio.h"
#include "sfx/audio_internal.h"

namespace {

// The murmur of the house: a quiet loop of the softest murmur, raised a
// little when the house murmurs louder.
constexpr SoundId AMBIENCE_SOUND = crowd_sound(0, uint8_t(Reaction::Murmur));
// Loops the first 9 s of the murmur; the engine clamps the stretch to the sound's length.
constexpr LoopStretch AMBIENCE_LOOP = {0.0, 9.0};
// The ambience's base level: a murmur raises it from here, and a graded trick brings it back.
constexpr float AMBIENCE_DB = -9.0f;
// Clamps incoming intensities, so any intensity above 2 is treated as 2.
constexpr uint8_t TOP_CROWD_INTENSITY = CROWD_INTENSITIES - 1;
// By the murmur's intensity: 0, 1, 2 and above.
constexpr std::array<float, CROWD_INTENSITIES> MURMUR_RAISE_DB = {0.0f, 2.0f, 4.0f};
// The Rig phase turns to the hurry music below this patience fraction: 0.25 gives Hurry, 0.3 gives
// Show.
constexpr float HURRY_BELOW_PATIENCE = 0.3f;

struct StationLoop {
  std::optional<SoundId> sound;     // nothing for the cage
  std::optional<LoopStretch> loop;  // nothing: played once (the crank)
};

// Indexed by station number, so the rows must stay in the order of the Station values named beside
// them.
constexpr std::array<StationLoop, STATION_COUNT> STATION_LOOPS = {{
    {effect_sound(EffectKind::Rope), LoopStretch{0.1, 6.4}},     // Ropes
    {CRANK_SOUND, std::nullopt},                                 // TrapdoorLeft
    {CRANK_SOUND, std::nullopt},                                 // TrapdoorRight
    {effect_sound(EffectKind::Bellows), LoopStretch{0.0, 0.5}},  // Bellows
    {std::nullopt, std::nullopt},                                // Cage
    {effect_sound(EffectKind::Trolley), LoopStretch{0.0, 6.4}},  // Trolley
}};

void start_station_loop(AudioState& a, uint8_t station) {
  const StationLoop& loop = STATION_LOOPS[station];
  // The handle is stored even when play gives nothing (no free voice, or the sound is missing),
  // leaving the slot empty for start_wanted_loops to retry. The cage has no sound and never gets a
  // handle.
  if (loop.sound) a.station_loops[station] = play(a, *loop.sound, loop.loop, 0.0f);
}

void hold_began(AudioState& a, uint8_t station) {
  // Out-of-range stations are ignored. The station is marked as wanted first, so a loop that
  // cannot start now is started later by start_wanted_loops.
  if (station >= STATION_COUNT) return;
  a.station_wanted[station] = true;
  // A loop already playing is faded out first, so a repeated hold restarts the loop instead of
  // stacking a second voice.
  stop_and_forget(a, a.station_loops[station], STANDARD_FADE_S);
  start_station_loop(a, station);
}

void hold_ended(AudioState& a, uint8_t station) {
  if (station >= STATION_COUNT) return;
  // Clearing the wish keeps start_wanted_loops from bringing the loop back.
  a.station_wanted[station] = false;
  stop_and_forget(a, a.station_loops[station], STANDARD_FADE_S);
}

void step_done(AudioState& a, uint8_t station, uint64_t now_ms) {
  // The station's loop fades out as the step's sounds start; the trapdoors add their drop, and the
  // cage adds its pigeons.
  hold_ended(a, station);
  play_one_shot(a, effect_sound(EffectKind::StepOk), now_ms);
  const auto s = Station(station);
  if (s == Station::TrapdoorLeft || s == Station::TrapdoorRight)
    play_one_shot(a, effect_sound(EffectKind::Trapdoor), now_ms);
  if (s == Station::Cage) play_one_shot(a, effect_sound(EffectKind::Pigeons), now_ms);
}

void crowd_reacted(AudioState& a, uint8_t intensity, uint8_t reaction, uint64_t now_ms) {
  // Any reaction but a murmur is a one-shot at the clamped intensity.
  if (reaction != uint8_t(Reaction::Murmur)) {
    play_one_shot(a, crowd_sound(std::min(intensity, TOP_CROWD_INTENSITY), reaction), now_ms);
    return;
  }
  // A murmur plays nothing of its own; it raises the running ambience, e.g. intensity 5 gives +4
  // dB, so -5 dB. Without ambience it does nothing.
  if (a.ambience) {
    const float raise = MURMUR_RAISE_DB[std::min(intensity, TOP_CROWD_INTENSITY)];
    set_volume(a, *a.ambience, AMBIENCE_DB + raise, STANDARD_FADE_S);
  }
}

void trick_graded(AudioState& a, uint8_t grade, uint64_t now_ms) {
  // A graded trick ends every hold and lowers the ambience back to its base before the sting
  // plays.
  for (uint8_t station = 0; station < STATION_COUNT; ++station) hold_ended(a, station);
  if (a.ambience) set_volume(a, *a.ambience, AMBIENCE_DB, STANDARD_FADE_S);
  play_one_shot(a, sting_sound(grade), now_ms);
}

void play_event(AudioState& a, uint32_t word, uint64_t now_ms) {
  // The first byte means something different for each kind: a station, an intensity, a grade or a
  // sabotage.
  const uint8_t b1 = event_byte1(word);
  const auto one_shot = [&](EffectKind kind) { play_one_shot(a, effect_sound(kind), now_ms); };
  switch (event_kind(word)) {
    case EventKind::NightBegan:
    case EventKind::NightOver:
      one_shot(EffectKind::Curtain);
      break;
    case EventKind::PropPicked:
      one_shot(EffectKind::Pickup);
      break;
    case EventKind::PropPutBack:
      one_shot(EffectKind::Putback);
      break;
    case EventKind::HoldBegan:
      hold_began(a, b1);
      break;
    case EventKind::HoldEnded:
      hold_ended(a, b1);
      break;
    case EventKind::StepDone:
      step_done(a, b1, now_ms);
      break;
    case EventKind::WrongAction:
      one_shot(EffectKind::StepWrong);
      break;
    case EventKind::RiderAdded:
    case EventKind::PatienceLow:
      one_shot(EffectKind::Clock);
      break;
    case EventKind::Sabotaged:
      play_one_shot(a, sabotage_sound(uint8_t(sabotage_played(b1))), now_ms);
      break;
    case EventKind::CrowdReacted:
      crowd_reacted(a, b1, event_byte2(word), now_ms);
      break;
    case EventKind::TrickGraded:
      trick_graded(a, b1, now_ms);
      break;
    // These events have no sound.
    case EventKind::TrickAnnounced:
    case EventKind::WeekEnded:
      break;
  }
}

bool house_is_in(Phase phase) {
  switch (phase) {
    case Phase::NightCard:
    case Phase::Announce:
    case Phase::Rig:
    case Phase::Result:
    case Phase::Between:
      return true;
    case Phase::Title:
    case Phase::NightEnd:
    case Phase::Ending:
      return false;
  }
  // Reached only for a value outside the listed phases.
  return false;
}

MusicTrack music_for(const Show& show) {
  switch (show.phase) {
    case Phase::Title:
      return MusicTrack::Title;
    case Phase::Rig:
      return show.patience_fraction < HURRY_BELOW_PATIENCE ? MusicTrack::Hurry : MusicTrack::Show;
    case Phase::Ending:
      // The four ending tracks lead MusicTrack in Ending order, so the ending's value converts
      // straight to its track; with no ending set, EndShoulder plays.
      return show.ending ? MusicTrack(uint8_t(*show.ending)) : MusicTrack::EndShoulder;
    default:
      return MusicTrack::Show;
  }
}

}  // namespace

// Retries the loops of held stations that have no voice yet.
void start_wanted_loops(AudioState& a) {
  for (uint8_t station = 0; station < STATION_COUNT; ++station)
    if (a.station_wanted[station] && !a.station_loops[station]) start_station_loop(a, station);
}

void play_events(AudioState& a, std::span<const uint32_t> events, uint64_t now_ms) {
  // Polled before the batch. Events then run in order, so a hold that begins and ends in the same
  // batch ends silent.
  poll(a, now_ms);
  for (const uint32_t word : events) play_event(a, word, now_ms);
}

void update_for_phase(AudioState& a, const Show& show) {
  if (house_is_in(show.phase)) {
    // Started only when no ambience is playing, so calling this every frame keeps one voice;
    // leaving the house fades it out and forgets it.
    if (!a.ambience) a.ambience = play(a, AMBIENCE_SOUND, AMBIENCE_LOOP, AMBIENCE_DB);
  } else {
    stop_and_forget(a, a.ambience, STANDARD_FADE_S);
  }
  // The music is chosen again on every call.
  set_music(a, music_for(show));
}
