// The week of the show as one plain value: changed only by apply() and tick().
//
// Everything else (drawing, input, sound, bots) reads these fields directly and
// never writes them. The show never sees files, drawing or sound.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "sim/content.h"
#include "sim/save_data.h"
#include "sim/types.h"

// ---- Actions -------------------------------------------------------------

// The one input vocabulary of the show, from the player's hand or from a bot.
struct BotAction {
  enum class Kind : uint8_t { Start, Next, PickSlot, DropHeld, UseStation, HoldStation, Sabotage };
  Kind kind = Kind::Start;
  uint8_t arg = 0;       // slot, station or sabotage kind
  bool pressed = false;  // HoldStation only

  static BotAction start() { return {Kind::Start, 0, false}; }
  static BotAction next() { return {Kind::Next, 0, false}; }
  static BotAction pick_slot(uint8_t slot) { return {Kind::PickSlot, slot, false}; }
  static BotAction drop_held() { return {Kind::DropHeld, 0, false}; }
  static BotAction use_station(uint8_t station) { return {Kind::UseStation, station, false}; }
  static BotAction hold_station(uint8_t station, bool pressed) {
    return {Kind::HoldStation, station, pressed};
  }
  static BotAction sabotage(uint8_t kind) { return {Kind::Sabotage, kind, false}; }

  bool operator==(const BotAction&) const = default;
};

// 16-bit packing for queues and scripts: low byte a tag, high byte the payload.
// HoldStation is tag 0 (released) or 1 (pressed); Start 2, Next 3, PickSlot 4,
// DropHeld 5, UseStation 6, Sabotage 8; tag 7 and tags above 8 are unused.
uint16_t pack_action(BotAction action);
std::optional<BotAction> unpack_action(uint16_t word);

// ---- Events --------------------------------------------------------------

// Event word: low byte the kind, the other bytes its arguments.
enum class EventKind : uint8_t {
  NightBegan,      // night in bits 8-15
  TrickAnnounced,  // trick in bits 16-31
  PropPicked,      // prop in bits 8-15
  PropPutBack,     // prop in bits 8-15
  HoldBegan,       // station in bits 8-15
  HoldEnded,       // station in bits 8-15
  StepDone,        // station in bits 8-15
  WrongAction,     // station 8-15, holding 16-23, held_prop 24-31
  RiderAdded,      // trick in bits 16-31
  PatienceLow,     // no arguments
  Sabotaged,       // sabotage kind byte of the action in bits 8-15
  CrowdReacted,    // intensity 8-15, Reaction 16-23
  TrickGraded,     // Grade 8-15, trick 16-31
  NightOver,       // night in bits 8-15
  WeekEnded,       // Ending in bits 8-15
};
constexpr uint8_t EVENT_KIND_COUNT = 15;

constexpr uint32_t make_event(EventKind kind, uint8_t b1 = 0, uint8_t b2 = 0, uint8_t b3 = 0) {
  return uint32_t(kind) | uint32_t(b1) << 8 | uint32_t(b2) << 16 | uint32_t(b3) << 24;
}
constexpr uint32_t make_event16(EventKind kind, uint8_t b1, uint16_t high) {
  return uint32_t(kind) | uint32_t(b1) << 8 | uint32_t(high) << 16;
}
constexpr EventKind event_kind(uint32_t word) {
  return EventKind(word & 0xFF);
}
constexpr uint8_t event_byte1(uint32_t word) {
  return uint8_t(word >> 8);
}
constexpr uint8_t event_byte2(uint32_t word) {
  return uint8_t(word >> 16);
}
constexpr uint8_t event_byte3(uint32_t word) {
  return uint8_t(word >> 24);
}
constexpr uint16_t event_high16(uint32_t word) {
  return uint16_t(word >> 16);
}

// ---- Views ---------------------------------------------------------------

// What the cellar shows of one working step (refreshed after every operation).
struct StepView {
  bool needs_prop = false;
  uint8_t prop = 0;
  uint16_t hold_ms = 0;
  bool done = false;
  bool show_prop = false;     // hint level 0
  bool show_station = false;  // hint level 0 or 1
  uint8_t station = 0;

  bool operator==(const StepView&) const = default;
};

// The step view as one 8-byte word, in byte order: needs_prop, prop, hold_ms
// (low byte first), done, show_prop, show_station, station.
uint64_t pack_step_view(const StepView& view);
StepView unpack_step_view(uint64_t word);

// What the cellar shows of one station (refreshed after every operation).
struct StationView {
  bool held = false;      // held_station is this station, in every phase
  float progress = 0.0f;  // hold progress of the current step at this station, 0..1
  bool target = false;    // the current step is here and the hint level shows stations

  bool operator==(const StationView&) const = default;
};

struct LineCursor {
  bool valid = false;
  uint32_t next = 0;
};

// ---- The show ------------------------------------------------------------

struct Show {
  // Stage and week
  std::string stage_text;
  std::string night_title;
  Phase phase = Phase::Title;
  uint32_t phase_ms = 0;
  uint8_t night = 0;  // 0 before the first night, then 1..4
  uint8_t nights_in_week = NIGHT_COUNT;
  uint8_t tricks_done = 0;
  uint8_t tricks_per_night = 0;
  std::optional<Ending> ending;
  std::optional<Grade> last_grade;
  Reaction last_reaction = Reaction::Murmur;
  uint8_t stage_mood = 0;  // 0 composed, 1 flustered, 2 pleased, 3 triumphant
  uint32_t stage_mood_ms = 0;
  SaveData progress;

  // Current trick
  std::optional<uint16_t> trick;
  std::array<Step, MAX_STEPS> steps{};
  uint8_t step_count = 0;  // working steps: the trick's plus the rider's once added
  uint8_t step_index = 0;  // completed steps
  uint32_t patience_total_ms = 1;
  uint32_t patience_left_ms = 1;
  float patience_fraction = 1.0f;
  uint32_t rig_ms = 0;
  uint32_t wrong_actions = 0;
  bool last_wrong_valid = false;
  uint32_t last_wrong_ms = 0;
  bool holding = false;
  uint8_t held_prop = 0;
  uint8_t held_station = NONE_U8;  // a Station, or NONE_U8
  uint32_t hold_progress_ms = 0;
  bool patience_warned = false;
  bool cover_line_said = false;
  bool rider_added = false;
  bool wrong_volunteer_pending = false;
  // A prop number, or NONE_U8 for an empty slot.
  std::array<uint8_t, SHELF_SLOTS> shelf = {NONE_U8, NONE_U8, NONE_U8, NONE_U8, NONE_U8, NONE_U8,
                                            NONE_U8, NONE_U8, NONE_U8, NONE_U8, NONE_U8, NONE_U8};

  // Meters and the night's tally
  float mood = 0.0f;
  float standing = 70.0f;
  float legend = 0.0f;
  uint64_t takings = 0;
  float night_start_standing = 70.0f;
  float night_start_legend = 0.0f;
  int16_t standing_change = 0;
  int16_t legend_change = 0;
  uint8_t night_number = 0;
  std::array<uint8_t, GRADE_COUNT> grade_counts{};
  uint8_t sabotage_count = 0;
  std::array<bool, SABOTAGE_COUNT> sabotage_kinds{};

  // Sabotage
  std::array<bool, SABOTAGE_COUNT> sabotage_used{};
  std::array<bool, SABOTAGE_COUNT> sabotage_offered{};

  // Randomness and lines
  uint64_t rng_state = 0;
  std::array<LineCursor, 6> line_cursors{};

  // Views (step_view has step_count entries in use)
  std::array<StepView, MAX_STEPS> step_view{};
  std::array<StationView, STATION_COUNT> station_view{};

  // Events raised since the last tick
  std::vector<uint32_t> events;
};

// A fresh show in the Title phase.
Show new_show(uint64_t seed, const SaveData& progress);

// Performs one action (ignored when it does not fit the phase), then refreshes
// the derived fields. Raised events wait for the next tick.
void apply(Show& show, BotAction action);

// Advances the show by elapsed_ms and hands out every event raised since the
// previous tick, in order.
std::vector<uint32_t> tick(Show& show, uint32_t elapsed_ms);

// The same as tick(), handing the events out through `events` (its old contents
// are discarded): the show keeps the caller's buffer as its next empty list, so
// a caller that ticks with one buffer throughout allocates nothing per tick.
void tick_into(Show& show, uint32_t elapsed_ms, std::vector<uint32_t>& events);

// The progress record brought up to date from the week (unchanged apart from
// its version when no ending has been chosen).
SaveData week_record(const Show& show);
