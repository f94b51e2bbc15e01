// The fixed content of a week: props, tricks, nights, endings and title lines.
// Compiled in, read by index; indices are the identities used everywhere.
#pragma once

#include <array>
#include <cstdint>
#include <string_view>

#include "sim/types.h"

// One unit of rigging.
struct Step {
  bool needs_prop = false;  // done holding `prop`; otherwise bare-handed
  uint8_t prop = 0;
  uint16_t hold_ms = 0;  // 0: one use of the station; otherwise held this long
  uint8_t station = 0;

  bool operator==(const Step&) const = default;
};

struct PropRecord {
  const char* key;  // identity in the progress record and in asset names
  const char* name;
  const char* description;
  const char* surfacing_line;  // what the house sees when it comes up at the wrong moment
  uint32_t colour;             // 0xRRGGBB tint when drawn without a picture
  uint8_t tier;                // available from this night on, or once unlocked
};

struct AccidentPair {
  uint8_t step;
  uint8_t prop;
};

struct TrickRecord {
  const char* id;
  const char* promise;
  std::array<Step, 5> steps;
  uint8_t step_count;  // 2..5
  bool has_accident;
  AccidentPair accident;
  std::array<const char*, 5> outcomes;  // by Grade
  const char* rider_line;               // "" when the trick has no rider
  bool has_rider_step;
  Step rider_step;
  uint8_t rider_percent;
  uint32_t patience_ms;
  uint8_t tier;  // 1..5
  uint8_t botch_prop;
};

struct NightRecord {
  const char* title;
  const char* subtitle;
  std::array<uint8_t, TRICKS_PER_NIGHT> tricks;  // billing order
  uint16_t patience_percent;
  uint16_t hint_level;
};

struct EndingRecord {
  const char* key;
  std::array<const char*, 3> lines;
};

const PropRecord& prop_record(uint8_t prop);             // prop < PROP_COUNT
const TrickRecord& trick_record(uint16_t trick);         // trick < TRICK_COUNT
const NightRecord& night_record(uint8_t night_index);    // night number minus one, < NIGHT_COUNT
const EndingRecord& ending_record(Ending ending);
const std::array<const char*, 3>& title_lines();

// The prop whose key is `key`, or NONE_U8.
uint8_t prop_by_key(std::string_view key);
