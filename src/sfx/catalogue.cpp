// The catalogue table and the playback settings per sound.
#include "sfx/catalogue.h"

namespace {

// Reactions as bytes, because crowd_sound takes the reaction as its variant byte.
constexpr uint8_t MURMUR = uint8_t(Reaction::Murmur);
constexpr uint8_t GASP = uint8_t(Reaction::Gasp);
constexpr uint8_t LAUGH = uint8_t(Reaction::Laugh);
constexpr uint8_t JEER = uint8_t(Reaction::Jeer);
constexpr uint8_t APPLAUSE = uint8_t(Reaction::Applause);

// Short aliases for the substitute column, to keep each table row on one line.
constexpr Substitute C = Substitute::Chime;
constexpr Substitute K = Substitute::Click;
constexpr Substitute B = Substitute::Buzz;
constexpr Substitute N = Substitute::None;

constexpr SoundId fx(EffectKind kind) {
  return effect_sound(kind);
}

}  // namespace

// Row i is bank slot i: load_bank fills sounds[i] from it, and the catalogue counts read only the
// first CATALOGUE_SIZE rows, so the crank must stay last. The 15 crowd rows are 3 intensities
// times 5 reactions.
const std::array<CatalogueEntry, BANK_SIZE> SOUND_BANK_ENTRIES = {{
    {crowd_sound(0, MURMUR), "m-crowd-murmur-0", B},
    {crowd_sound(1, MURMUR), "m-crowd-murmur-1", B},
    {crowd_sound(2, MURMUR), "m-crowd-murmur-2", B},
    {crowd_sound(0, GASP), "m-crowd-gasp-0", C},
    {crowd_sound(1, GASP), "m-crowd-gasp-1", C},
    {crowd_sound(2, GASP), "m-crowd-gasp-2", C},
    {crowd_sound(0, LAUGH), "m-crowd-laugh-0", C},
    {crowd_sound(1, LAUGH), "m-crowd-laugh-1", C},
    {crowd_sound(2, LAUGH), "m-crowd-laugh-2", C},
    {crowd_sound(0, JEER), "m-crowd-jeer-0", B},
    {crowd_sound(1, JEER), "m-crowd-jeer-1", B},
    {crowd_sound(2, JEER), "m-crowd-jeer-2", B},
    {crowd_sound(0, APPLAUSE), "m-crowd-applause-0", C},
    {crowd_sound(1, APPLAUSE), "m-crowd-applause-1", C},
    {crowd_sound(2, APPLAUSE), "m-crowd-applause-2", C},
    {fx(EffectKind::Pickup), "m-sfx-pickup", K},
    {fx(EffectKind::Putback), "m-sfx-putback", K},
    {fx(EffectKind::StepOk), "m-sfx-step-ok", C},
    {fx(EffectKind::StepWrong), "m-sfx-step-wrong", B},
    {fx(EffectKind::Trapdoor), "m-sfx-trapdoor", K},
    {fx(EffectKind::Rope), "m-sfx-rope", K},
    {fx(EffectKind::Bellows), "m-sfx-bellows", K},
    {fx(EffectKind::Pigeons), "m-sfx-pigeons", K},
    {fx(EffectKind::Trolley), "m-sfx-trolley", K},
    {fx(EffectKind::Clock), "m-sfx-clock", K},
    {fx(EffectKind::Curtain), "m-sfx-curtain", K},
    {sting_sound(uint8_t(Grade::Perfect)), "m-sting-perfect", C},
    {sting_sound(uint8_t(Grade::Good)), "m-sting-good", C},
    {sting_sound(uint8_t(Grade::Shaky)), "m-sting-shaky", C},
    {sting_sound(uint8_t(Grade::Botched)), "m-sting-botched", B},
    {sting_sound(uint8_t(Grade::Accident)), "m-sting-accident", C},
    {sabotage_sound(uint8_t(Sabotage::DropFalseBottom)), "m-sab-false-bottom", B},
    {sabotage_sound(uint8_t(Sabotage::ShowWires)), "m-sab-wires", B},
    {sabotage_sound(uint8_t(Sabotage::WrongVolunteer)), "m-sab-volunteer", B},
    {music_sound(MusicTrack::Title), "m-mus-title", N},
    {music_sound(MusicTrack::Show), "m-mus-show", N},
    {music_sound(MusicTrack::Hurry), "m-mus-hurry", N},
    {music_sound(MusicTrack::EndBow), "m-mus-end-bow", N},
    {music_sound(MusicTrack::EndShoulder), "m-mus-end-shoulder", N},
    {music_sound(MusicTrack::EndCabbage), "m-mus-end-cabbage", N},
    {music_sound(MusicTrack::EndClosed), "m-mus-end-closed", N},
    {CRANK_SOUND, "m-snd-crank", N},
}};

std::optional<size_t> bank_index(SoundId id) {
  // Folds a crowd reaction past Applause onto the murmur of the same intensity, e.g.
  // crowd_sound(1, APPLAUSE + 1) becomes crowd_sound(1, MURMUR), bank slot 1. An intensity of 3 or
  // more is not folded and finds nothing.
  if (sound_category(id) == SoundCategory::Crowd && sound_kind(id) < CROWD_INTENSITIES &&
      sound_variant(id) > APPLAUSE)
    id = crowd_sound(sound_kind(id), MURMUR);
  // Linear search over the 42 rows; the first row with a matching identifier wins.
  for (size_t i = 0; i < SOUND_BANK_ENTRIES.size(); ++i)
    if (SOUND_BANK_ENTRIES[i].id == id) return i;
  return std::nullopt;
}

std::string_view sound_name(SoundId id) {
  const std::optional<size_t> index = bank_index(id);
  // An identifier that names no sound gives an empty view.
  return index ? SOUND_BANK_ENTRIES[*index].name : std::string_view();
}

PlaybackSettings playback_settings(SoundId id) {
  // Each row pairs a sound with {start_s, gain_db, cut_after_s}, e.g. the accident sting starts
  // 0.15 s in at 0 dB and is faded out after 2.6 s.
  struct Row {
    SoundId id;
    PlaybackSettings settings;
  };
  // The crank is absent on purpose: as a station loop it plays whole, once, uncut.
  static const Row ROWS[] = {
      {sabotage_sound(uint8_t(Sabotage::ShowWires)), {0.0, 4.0f, {}}},
      {fx(EffectKind::Bellows), {0.0, 12.0f, {}}},
      {fx(EffectKind::Curtain), {0.0, 8.0f, {}}},
      {crowd_sound(0, LAUGH), {0.0, 3.0f, {}}},
      {fx(EffectKind::Clock), {0.0, 0.0f, 1.2}},
      {fx(EffectKind::Putback), {0.0, 0.0f, 0.5}},
      {crowd_sound(2, JEER), {0.0, 0.0f, 2.3}},
      {crowd_sound(2, LAUGH), {0.0, 0.0f, 2.3}},
      {sting_sound(uint8_t(Grade::Botched)), {0.0, 0.0f, 2.5}},
      {sting_sound(uint8_t(Grade::Accident)), {0.15, 0.0f, 2.6}},
      {crowd_sound(0, APPLAUSE), {0.0, 0.0f, 2.4}},
      {crowd_sound(1, APPLAUSE), {0.0, 0.0f, 2.4}},
      {crowd_sound(2, APPLAUSE), {0.0, 0.0f, 2.4}},
  };
  // An identifier that names no sound plays from its start at 0 dB and is never cut.
  const std::optional<size_t> index = bank_index(id);
  if (!index) return {};
  for (const Row& row : ROWS)
    if (row.id == SOUND_BANK_ENTRIES[*index].id) return row.settings;
  // Sounds without a row play from the start at 0 dB and ring to their end.
  return {};
}
