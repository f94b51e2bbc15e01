// Every sound the game can play: identifiers, names, the catalogue in load
// order, the substitute each one falls back to and its playback settings.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string_view>

#include "sim/types.h"

// A sound identifier: category in bits 0-7, kind in bits 8-15, variant in bits 16-23.
using SoundId = uint32_t;

enum class SoundCategory : uint8_t { Crowd, Effect, Music, Machine };

// Kinds of the Effect category; Sting and Sabotage take a variant (Grade, Sabotage).
enum class EffectKind : uint8_t {
  Pickup,
  Putback,
  StepOk,
  StepWrong,
  Trapdoor,
  Rope,
  Bellows,
  Pigeons,
  Trolley,
  Clock,
  Curtain,
  Sting,
  Sabotage,
};

// Kinds of the Music category: the four ending tracks in Ending order, then the rest.
enum class MusicTrack : uint8_t { EndBow, EndShoulder, EndCabbage, EndClosed, Title, Show, Hurry };

constexpr SoundId make_sound_id(SoundCategory category, uint8_t kind, uint8_t variant = 0) {
  return uint32_t(category) | uint32_t(kind) << 8 | uint32_t(variant) << 16;
}
constexpr SoundCategory sound_category(SoundId id) {
  return SoundCategory(id & 0xFF);
}
constexpr uint8_t sound_kind(SoundId id) {
  return uint8_t(id >> 8);
}
constexpr uint8_t sound_variant(SoundId id) {
  return uint8_t(id >> 16);
}

// Crowd sounds: kind is the intensity (0-2), variant the Reaction; a reaction
// outside Murmur..Applause names the murmur of the same intensity.
constexpr uint8_t CROWD_INTENSITIES = 3;
constexpr SoundId crowd_sound(uint8_t intensity, uint8_t reaction) {
  return make_sound_id(SoundCategory::Crowd, intensity, reaction);
}
constexpr SoundId effect_sound(EffectKind kind, uint8_t variant = 0) {
  return make_sound_id(SoundCategory::Effect, uint8_t(kind), variant);
}
constexpr SoundId sting_sound(uint8_t grade) {
  return effect_sound(EffectKind::Sting, grade);
}
constexpr SoundId sabotage_sound(uint8_t kind) {
  return effect_sound(EffectKind::Sabotage, kind);
}
constexpr SoundId music_sound(MusicTrack track) {
  return make_sound_id(SoundCategory::Music, uint8_t(track));
}
// The trapdoors' crank has no place among the show's sounds; it gets an
// identifier of its own so the station loops can name it like the others.
constexpr SoundId CRANK_SOUND = make_sound_id(SoundCategory::Machine, 0);

// What a sound that is not delivered is made of (music and the crank: nothing).
enum class Substitute : uint8_t { None, Chime, Click, Buzz };

struct CatalogueEntry {
  SoundId id;
  std::string_view name;
  Substitute substitute;
};

// The 41 catalogue sounds in load order, then "m-snd-crank": one bank entry each.
constexpr size_t CATALOGUE_SIZE = 41;
constexpr size_t BANK_SIZE = CATALOGUE_SIZE + 1;
extern const std::array<CatalogueEntry, BANK_SIZE> SOUND_BANK_ENTRIES;

// The bank position of an identifier (crowd reactions past Applause fold onto
// the murmur), or nothing for an identifier that names no sound.
std::optional<size_t> bank_index(SoundId id);

// The sound's name, or "" for an identifier that names no sound.
std::string_view sound_name(SoundId id);

// How one sound is played: where it starts, its gain, and for one-shots how
// long it may ring before it is faded out.
struct PlaybackSettings {
  double start_s = 0.0;
  float gain_db = 0.0f;
  std::optional<double> cut_after_s;
};

PlaybackSettings playback_settings(SoundId id);
