// Texts chosen while the show runs: the magician's patter (spoken by the show
// itself), the gallery's captions and the rumour at the door after each night.
#pragma once

#include <array>
#include <cstdint>
#include <span>

#include "sim/types.h"

struct Show;

// ---- Line tables -----------------------------------------------------------

constexpr uint8_t LINE_TABLE_COUNT = 6;
constexpr uint32_t CYCLE_LIMIT = 4095;

// Entry count of line table k (0 between tricks, 1 stalling, 2 sabotage cover,
// 3 wrong-article cover, 4 night welcome, 5 house description); 0 past the end.
uint32_t line_table_size(uint8_t table);
// Entry `index` of line table k (index < its size).
const char* line_table_entry(uint8_t table, uint32_t index);

// The smallest i from 1 to CYCLE_LIMIT whose entry (i mod n) reads as entry 0,
// or 0 when the first entry never comes round again (a fatal content error).
uint32_t cycle_period(std::span<const char* const> entries);

// nullptr when every line and caption table comes round within its limit;
// otherwise the content error: "line table must cycle within 4096 entries" or
// "caption table must cycle within 4096 entries". Checked once by the tests.
const char* check_cycling_tables();

// ---- Crowd captions ------------------------------------------------------

constexpr uint8_t CAPTION_REACTIONS = 5;    // Murmur..Applause
constexpr uint8_t CAPTION_INTENSITIES = 3;  // 0..2
constexpr uint8_t CAPTION_LINES = 4;
constexpr uint8_t THANKS_LINES = 14;
constexpr float THANKS_LEGEND = 60.0f;

// Owned by the caption display (the renderer), kept for the whole run and
// never reset: one cursor per (reaction, intensity), index reaction * 3 + intensity.
struct CaptionChooser {
  std::array<uint32_t, 15> cursors{};
  uint32_t captions_made = 0;
};

struct Caption {
  const char* text;
  bool thanks;  // a thanks-for-the-cellar line rather than the reaction's own
};

// The next caption for (reaction, intensity) with the show's current legend;
// advances the chooser. Intensities above 2 speak as 2; a reaction past
// Applause has no table of its own and speaks as Murmur.
Caption next_caption(CaptionChooser& chooser, Reaction reaction, uint8_t intensity, float legend);

// Line `index` (mod 4) of the caption table (reaction, intensity), and thanks
// line `index` (mod 14), for the self-test's measuring.
const char* caption_line(Reaction reaction, uint8_t intensity, uint32_t index);
const char* thanks_line(uint32_t index);

// ---- Rumours ---------------------------------------------------------------

constexpr uint8_t RUMOUR_COUNT = 19;

struct NightTally {
  uint8_t night_number;
  std::array<uint8_t, 5> grade_counts;  // by Grade
  uint8_t sabotage_count;
  std::array<bool, 3> sabotage_kinds;  // by Sabotage
  int16_t standing_change;
  int16_t legend_change;
};

NightTally night_tally(const Show& show);

// The rule (1..19) that chooses the rumour for a tally: the first that applies.
uint8_t rumour_rule(const NightTally& tally);
const char* rumour_for(const NightTally& tally);
