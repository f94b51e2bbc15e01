// The catalogue's order and names, identifiers that fold, settings, and the
// synthesised substitutes sample by sample.
#include "sfx/catalogue.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <set>

#include "sfx/sound.h"

namespace {

// The 42 entries sit in load order, and the marks pin each group's first entry and some last ones:
// crowd 0 to 14, effects 15 to 25, stings 26 to 30, sabotage 31 to 33, music 34 to 40, crank 41.
TEST(Catalogue, LoadOrderAndNames) {
  ASSERT_EQ(SOUND_BANK_ENTRIES.size(), 42u);
  // The boundaries of the load order: crowd, effects, stings, sabotage, music, crank.
  const std::pair<size_t, std::string_view> marks[] = {
      {0, "m-crowd-murmur-0"},  {3, "m-crowd-gasp-0"},      {14, "m-crowd-applause-2"},
      {15, "m-sfx-pickup"},     {25, "m-sfx-curtain"},      {26, "m-sting-perfect"},
      {30, "m-sting-accident"}, {31, "m-sab-false-bottom"}, {34, "m-mus-title"},
      {36, "m-mus-hurry"},      {37, "m-mus-end-bow"},      {40, "m-mus-end-closed"},
      {41, "m-snd-crank"},
  };
  for (const auto& [index, name] : marks) EXPECT_EQ(SOUND_BANK_ENTRIES[index].name, name);

  // Sets drop duplicates, so a shared id or name would leave fewer than 42. sound_name must also
  // round-trip every entry's id.
  std::set<SoundId> ids;
  std::set<std::string_view> names;
  for (const CatalogueEntry& entry : SOUND_BANK_ENTRIES) {
    ids.insert(entry.id);
    names.insert(entry.name);
    EXPECT_EQ(sound_name(entry.id), entry.name);
  }
  EXPECT_EQ(ids.size(), 42u);
  EXPECT_EQ(names.size(), 42u);
}

TEST(Catalogue, IdentifiersByTheirParts) {
  EXPECT_EQ(sound_name(crowd_sound(2, uint8_t(Reaction::Laugh))), "m-crowd-laugh-2");
  // The packed value fixes where intensity and reaction sit in a crowd identifier, so reordering
  // them breaks this check.
  EXPECT_EQ(crowd_sound(1, 4), 0x040100u);
  EXPECT_EQ(sound_name(effect_sound(EffectKind::Clock)), "m-sfx-clock");
  EXPECT_EQ(sound_name(sting_sound(uint8_t(Grade::Botched))), "m-sting-botched");
  EXPECT_EQ(sound_name(sabotage_sound(uint8_t(Sabotage::ShowWires))), "m-sab-wires");
  EXPECT_EQ(sound_name(music_sound(MusicTrack::EndCabbage)), "m-mus-end-cabbage");
  // A crowd reaction past Applause names the murmur of the same intensity.
  EXPECT_EQ(sound_name(crowd_sound(1, uint8_t(Reaction::Accident))), "m-crowd-murmur-1");
  EXPECT_EQ(sound_name(crowd_sound(2, 200)), "m-crowd-murmur-2");
  // Nothing for identifiers that name no sound.
  EXPECT_EQ(sound_name(crowd_sound(3, 0)), "");
  EXPECT_EQ(sound_name(sting_sound(5)), "");
  EXPECT_EQ(sound_name(effect_sound(EffectKind(13))), "");
}

// Settings are per sound. Crowd laugh gain depends on intensity: 3 dB at 0 and 0 dB at 1. Cuts are
// optional and absent for the crank and the pickup.
TEST(Catalogue, PlaybackSettings) {
  const PlaybackSettings accident = playback_settings(sting_sound(uint8_t(Grade::Accident)));
  EXPECT_EQ(accident.start_s, 0.15);
  EXPECT_EQ(accident.cut_after_s, 2.6);
  EXPECT_EQ(playback_settings(effect_sound(EffectKind::Bellows)).gain_db, 12.0f);
  EXPECT_EQ(playback_settings(crowd_sound(0, uint8_t(Reaction::Laugh))).gain_db, 3.0f);
  EXPECT_EQ(playback_settings(crowd_sound(1, uint8_t(Reaction::Laugh))).gain_db, 0.0f);
  EXPECT_EQ(playback_settings(crowd_sound(1, uint8_t(Reaction::Applause))).cut_after_s, 2.4);
  EXPECT_EQ(playback_settings(effect_sound(EffectKind::Putback)).cut_after_s, 0.5);
  // The crank plays whole and uncut, as a station loop.
  EXPECT_FALSE(playback_settings(CRANK_SOUND).cut_after_s);
  EXPECT_FALSE(playback_settings(effect_sound(EffectKind::Pickup)).cut_after_s);
}

TEST(Catalogue, SubstitutesByName) {
  // Substitute(255) is returned when no entry has the name, so a misspelt name fails the check
  // instead of matching.
  const auto substitute = [](std::string_view name) {
    for (const CatalogueEntry& entry : SOUND_BANK_ENTRIES)
      if (entry.name == name) return entry.substitute;
    return Substitute(255);
  };
  for (const char* name : {"m-crowd-gasp-1", "m-crowd-laugh-0", "m-crowd-applause-2",
                           "m-sfx-step-ok", "m-sting-perfect", "m-sting-accident"})
    EXPECT_EQ(substitute(name), Substitute::Chime) << name;
  for (const char* name : {"m-crowd-murmur-0", "m-crowd-jeer-2", "m-sfx-step-wrong",
                           "m-sting-botched", "m-sab-false-bottom", "m-sab-volunteer"})
    EXPECT_EQ(substitute(name), Substitute::Buzz) << name;
  for (const char* name : {"m-sfx-pickup", "m-sfx-trapdoor", "m-sfx-curtain", "m-sfx-clock"})
    EXPECT_EQ(substitute(name), Substitute::Click) << name;
  for (const char* name : {"m-mus-title", "m-mus-end-bow", "m-snd-crank"})
    EXPECT_EQ(substitute(name), Substitute::None) << name;
}

// Samples are interleaved stereo, so frame k's left sample is at index 2k and its right at 2k + 1.
float left(const std::vector<float>& samples, uint32_t k) {
  return samples[2 * k];
}

// The chime is an 880 Hz sine at 0.4, with a linear rise over its first 64 frames and a linear
// fall to zero over CHIME_FRAMES. Both channels are equal, and exact float equality means the
// expected value must be computed in double in this same order.
TEST(Substitutes, ChimeAndBuzzFollowTheirFormulas) {
  const std::vector<float> chime = synthesise(Substitute::Chime);
  ASSERT_EQ(chime.size(), 2u * CHIME_FRAMES);
  for (const uint32_t k : {0u, 1u, 33u, 64u, 1000u, 6614u}) {
    const double expected = 0.4 * std::sin(2.0 * std::numbers::pi * 880.0 * k / 44100.0) *
                            std::min(k / 64.0, 1.0) * (1.0 - double(k) / CHIME_FRAMES);
    EXPECT_EQ(left(chime, k), float(expected)) << k;
    EXPECT_EQ(chime[2 * k + 1], chime[2 * k]);
  }

  // The buzz is a square wave at 0.3 with the same 64-frame rise, so at k = 32 it is half height.
  // 110 Hz gives 200 × 110 / 44100 ≈ 0.499 cycles, still positive, and 201 ≈ 0.501, already
  // negative. At k = 1050 the wave is at full negative height.
  const std::vector<float> buzz = synthesise(Substitute::Buzz);
  ASSERT_EQ(buzz.size(), 2u * BUZZ_FRAMES);
  EXPECT_EQ(left(buzz, 0), 0.0f);  // the attack starts at silence
  EXPECT_EQ(left(buzz, 32), float(0.3 * 0.5 * (1.0 - 32.0 / BUZZ_FRAMES)));
  // 110 Hz: the first half-cycle is positive, the second negative; at k = 2205
  // the cycle count is exactly 5.5, which is already the negative half.
  EXPECT_GT(left(buzz, 200), 0.0f);
  EXPECT_LT(left(buzz, 201), 0.0f);
  EXPECT_LT(left(buzz, 2205), 0.0f);
  EXPECT_GT(left(buzz, 2204), 0.0f);
  EXPECT_EQ(left(buzz, 1050), float(-0.3 * (1.0 - 1050.0 / BUZZ_FRAMES)));
}

// The click comes from a generator with a fixed seed, so two calls give identical samples. Its
// right channel copies its left, and None synthesises nothing.
TEST(Substitutes, ClickIsTheSameEveryRun) {
  const std::vector<float> click = synthesise(Substitute::Click);
  ASSERT_EQ(click.size(), 2u * CLICK_FRAMES);
  EXPECT_EQ(click, synthesise(Substitute::Click));
  // The generator's first values from its fixed seed (worked out by hand).
  EXPECT_EQ(left(click, 0), float(-0.0419464111328125));
  EXPECT_EQ(left(click, 1), float(0.3010011841572175));
  EXPECT_EQ(left(click, 2), float(-0.3509307214911226));
  EXPECT_EQ(click[3], click[2]);
  EXPECT_TRUE(synthesise(Substitute::None).empty());
}

}  // namespace
