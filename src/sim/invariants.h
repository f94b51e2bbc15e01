// The properties the show's rules keep true, checked after each tick by the
// scripted players, the self-test and the rehearsal (never during ordinary play).
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <span>

#include "sim/show.h"

// The show's visible fields at one moment: what a player can see, and what the
// invariants compare from one tick to the next. The stage texts are left out;
// nothing decides on them. Plain value, no allocation.
struct ShowSnapshot {
  Phase phase = Phase::Title;
  uint8_t night = 0;
  uint8_t tricks_done = 0;
  std::optional<uint16_t> trick;
  std::array<uint8_t, SHELF_SLOTS> shelf{};
  uint8_t step_count = 0;  // entries of step_view in use
  std::array<StepView, MAX_STEPS> step_view{};
  std::array<StationView, STATION_COUNT> station_view{};
  float patience_fraction = 1.0f;
  float mood = 0.0f;
  float standing = 0.0f;
  float legend = 0.0f;
  uint64_t takings = 0;
  bool holding = false;
  uint8_t held_prop = 0;
  // The night's tally.
  int16_t standing_change = 0;
  int16_t legend_change = 0;
  uint8_t night_number = 0;
  std::array<uint8_t, GRADE_COUNT> grade_counts{};
  uint8_t sabotage_count = 0;
  std::array<bool, SABOTAGE_COUNT> sabotage_kinds{};
  std::array<bool, SABOTAGE_COUNT> sabotage_offered{};
  uint8_t stage_mood = 0;
  std::optional<Ending> ending;
  std::optional<Grade> last_grade;
};

ShowSnapshot take_snapshot(const Show& show);

// Compares the show after a tick with the snapshot taken after the previous
// tick, and looks at the events that tick handed out. nullptr when all hold;
// otherwise the message of the first breach, in the fixed order of the checks.
const char* check_invariants(const ShowSnapshot& before, const Show& after,
                             std::span<const uint32_t> events);
