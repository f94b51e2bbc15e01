// The show's phase machine: building a week, dispatching actions, the phase
// timers, night starts, announcing, and the derived fields read by everyone else.
#include "sim/show.h"

#include <cmath>
#include <utility>

#include "sim/rules.h"

namespace {

// Phase waits, in milliseconds of phase time. NightCard, Result and Between move
// on once strictly past their limit; Announce as soon as it reaches its own.
constexpr uint32_t NIGHT_CARD_LIMIT_MS = 2199;
constexpr uint32_t ANNOUNCE_MS = 3000;
constexpr uint32_t RESULT_LIMIT_MS = 2499;
constexpr uint32_t BETWEEN_LIMIT_MS = 1499;

// Each week starts at 70 standing, below the 75 that Shouldered needs.
constexpr float START_STANDING = 70.0f;

// Packing tags; tag 7 is unused.
constexpr uint8_t TAG_HOLD_RELEASED = 0;
// Tags fill the low byte of a packed action and the argument the high byte.
constexpr uint8_t TAG_HOLD_PRESSED = 1;
constexpr uint8_t TAG_START = 2;
constexpr uint8_t TAG_NEXT = 3;
constexpr uint8_t TAG_PICK_SLOT = 4;
constexpr uint8_t TAG_DROP_HELD = 5;
constexpr uint8_t TAG_USE_STATION = 6;
constexpr uint8_t TAG_SABOTAGE = 8;


// The stage shows the three title lines joined by newlines.
void set_title_text(Show& show) {
  const auto& lines = title_lines();
  show.stage_text.assign(lines[0]);
  show.stage_text.push_back('\n');
  show.stage_text.append(lines[1]);
  show.stage_text.push_back('\n');
  show.stage_text.append(lines[2]);
}

// Takes a zero-based index and stores night as index + 1. Clearing the line cursors makes each
// table's first line this night random again. Recording standing and legend lets refresh_derived
// report the change since the night began. Each sabotage kind becomes available again.
void start_night(Show& show, uint8_t night_index) {
  const NightRecord& record = night_record(night_index);
  show.night = uint8_t(night_index + 1);
  for (LineCursor& cursor : show.line_cursors) cursor.valid = false;
  show.night_start_standing = show.standing;
  show.night_start_legend = show.legend;
  show.standing_change = 0;
  show.legend_change = 0;
  show.night_number = show.night;
  show.grade_counts.fill(0);
  show.sabotage_count = 0;
  show.sabotage_kinds.fill(false);
  show.tricks_done = 0;
  show.tricks_per_night = TRICKS_PER_NIGHT;
  show.night_title.assign(record.title);
  show.stage_text.assign(record.subtitle);
  show.trick.reset();
  show.last_grade.reset();
  enter_phase(show, Phase::NightCard);
  show.stage_mood = 0;
  show.holding = false;
  show.step_count = 0;
  show.step_index = 0;
  show.wrong_volunteer_pending = false;
  show.sabotage_used.fill(false);
  raise_event(show, make_event(EventKind::NightBegan, show.night));
}

// Only the week's meters reset; progress and rng_state carry over, so a second week continues the
// random sequence.
void start_week(Show& show) {
  show.legend = 0.0f;
  show.takings = 0;
  show.mood = 0.0f;
  show.standing = START_STANDING;
  show.ending.reset();
  show.last_reaction = Reaction::Murmur;
  start_night(show, 0);
}

// NightEnd waits for Next; no timer leaves it.
void end_night(Show& show) {
  enter_phase(show, Phase::NightEnd);
  raise_event(show, make_event(EventKind::NightOver, show.night));
}

// What Next does in Result, and what the Result timer does when it runs out.
void leave_result(Show& show) {
  // tricks_done was already counted when the trick was announced.
  if (show.tricks_done < show.tricks_per_night) {
    enter_phase(show, Phase::Between);
    speak_line(show, 0);
  } else {
    end_night(show);
  }
}

// Next does nothing in Rig or Title. In Ending it folds the week into progress and returns to the
// title.
void next(Show& show) {
  switch (show.phase) {
    case Phase::NightCard:
    case Phase::Between:
      announce_next_trick(show);
      break;
    case Phase::Announce:
      enter_rig(show);
      break;
    case Phase::Result:
      leave_result(show);
      break;
    case Phase::NightEnd:
      if (show.night < NIGHT_COUNT) {
        // night is one-based, so passing it as an index starts the following night.
        start_night(show, show.night);
      } else {
        choose_ending(show);
      }
      break;
    case Phase::Ending:
      // week_record runs before the ending is cleared, since without an ending it records nothing
      // but the version.
      show.progress = week_record(show);
      show.ending.reset();
      set_title_text(show);
      enter_phase(show, Phase::Title);
      break;
    case Phase::Title:
    case Phase::Rig:
      break;
  }
}

// Props can be handled from Announce through Between, so the hand can be readied before rigging
// begins.
bool takes_props(Phase phase) {
  return phase == Phase::Announce || phase == Phase::Rig || phase == Phase::Between;
}

// Rounds halves away from zero and saturates to the i16 range.
int16_t whole_change(float now, float at_night_start) {
  // Example: 72.5 - 70 = 2.5 rounds to 3, and -2.5 rounds to -3. A NaN difference fails the first
  // comparison and gives INT16_MIN.
  const float rounded = std::round(now - at_night_start);
  if (!(rounded >= -32768.0f)) return INT16_MIN;
  if (rounded > 32767.0f) return INT16_MAX;
  return int16_t(rounded);
}

// Step views beyond step_count are blanked. The station bar fills as hold progress over hold_ms,
// capped at 1. A station is marked as the target only at hint level 1 or below.
void refresh_views(Show& show) {
  const uint8_t hint = hint_level(show.night);
  for (uint8_t k = 0; k < MAX_STEPS; ++k) {
    StepView& view = show.step_view[k];
    if (k >= show.step_count) {
      view = StepView{};
      continue;
    }
    const Step& step = show.steps[k];
    view.needs_prop = step.needs_prop;
    view.prop = step.prop;
    view.hold_ms = step.hold_ms;
    view.station = step.station;
    view.done = k < show.step_index;
    view.show_prop = hint == 0;
    view.show_station = hint <= 1;
  }
  // Stations are marked only in Rig while a step remains.
  const bool rigging = show.phase == Phase::Rig && show.step_index < show.step_count;
  for (uint8_t s = 0; s < STATION_COUNT; ++s) {
    StationView& view = show.station_view[s];
    view.held = show.held_station == s;
    view.progress = 0.0f;
    view.target = false;
    if (!rigging) continue;
    const Step& step = show.steps[show.step_index];
    if (step.station != s) continue;
    if (step.hold_ms != 0) {
      const float progress = float(show.hold_progress_ms) / float(step.hold_ms);
      view.progress = progress < 1.0f ? progress : 1.0f;
    }
    view.target = hint <= 1;
  }
}

}  // namespace

// ---- Shared rule steps ----------------------------------------------------

void raise_event(Show& show, uint32_t word) {
  // Events collect here until tick_into hands them to the caller; apply never clears them.
  show.events.push_back(word);
}

// Every phase change restarts the phase clock, drops any hold without raising HoldEnded, and
// clears the fluster timer.
void enter_phase(Show& show, Phase phase) {
  show.phase = phase;
  show.phase_ms = 0;
  show.held_station = NONE_U8;
  show.stage_mood_ms = 0;
}

// This guard uses the constant TRICKS_PER_NIGHT. The trick comes from the night record at position
// tricks_done, which is then counted before set-up.
void announce_next_trick(Show& show) {
  if (show.tricks_done >= TRICKS_PER_NIGHT) {
    end_night(show);
    return;
  }
  const uint8_t night_index = show.night > 0 ? uint8_t(show.night - 1) : 0;
  const uint8_t trick = night_record(night_index).tricks[show.tricks_done];
  show.tricks_done += 1;
  set_up_trick(show, trick);
}

// Runs after every apply and tick, so the views always describe the latest state. Sabotages are
// offered only in Rig and only while unused this night.
void refresh_derived(Show& show) {
  show.patience_fraction = float(show.patience_left_ms) / float(show.patience_total_ms);
  show.standing_change = whole_change(show.standing, show.night_start_standing);
  show.legend_change = whole_change(show.legend, show.night_start_legend);
  for (uint8_t k = 0; k < SABOTAGE_COUNT; ++k) {
    show.sabotage_offered[k] = show.phase == Phase::Rig && !show.sabotage_used[k];
  }
  refresh_views(show);
}

// ---- Public operations ----------------------------------------------------

Show new_show(uint64_t seed, const SaveData& progress) {
  // The show starts in Title and no week begins until Start; the seed becomes the raw generator
  // state.
  Show show;
  set_title_text(show);
  show.shelf.fill(NONE_U8);
  show.progress = progress;
  show.rng_state = seed;
  refresh_derived(show);
  return show;
}

// Actions that do not fit the phase are ignored, yet the derived fields are still refreshed.
// Events raised here wait for the next tick.
void apply(Show& show, BotAction action) {
  switch (action.kind) {
    case BotAction::Kind::Start:
      if (show.phase == Phase::Title) start_week(show);
      break;
    case BotAction::Kind::Next:
      next(show);
      break;
    case BotAction::Kind::PickSlot:
      if (takes_props(show.phase)) pick_slot(show, action.arg);
      break;
    case BotAction::Kind::DropHeld:
      if (takes_props(show.phase)) drop_held(show);
      break;
    case BotAction::Kind::UseStation:
      if (show.phase == Phase::Rig && action.arg < STATION_COUNT) {
        use_station(show, action.arg, false);
      }
      break;
    case BotAction::Kind::HoldStation:
      if (show.phase == Phase::Rig && action.arg < STATION_COUNT) {
        if (action.pressed) {
          use_station(show, action.arg, true);
        } else {
          release_station(show, action.arg);
        }
      }
      break;
    case BotAction::Kind::Sabotage:
      if (show.phase == Phase::Rig) play_sabotage(show, action.arg);
      break;
  }
  refresh_derived(show);
}

// The phase clock advances first, and each phase makes at most one timed move per tick. The new
// phase's clock starts at 0 with no leftover, so a 5000 ms tick in NightCard announces a trick
// whose Announce clock reads 0.
void tick_into(Show& show, uint32_t elapsed_ms, std::vector<uint32_t>& events) {
  show.phase_ms = add_saturating(show.phase_ms, elapsed_ms);
  switch (show.phase) {
    case Phase::NightCard:
      if (show.phase_ms > NIGHT_CARD_LIMIT_MS) announce_next_trick(show);
      break;
    case Phase::Announce:
      if (show.phase_ms >= ANNOUNCE_MS) enter_rig(show);
      break;
    case Phase::Rig:
      rig_tick(show, elapsed_ms);
      break;
    case Phase::Result:
      if (show.phase_ms > RESULT_LIMIT_MS) leave_result(show);
      break;
    case Phase::Between:
      if (show.phase_ms > BETWEEN_LIMIT_MS) announce_next_trick(show);
      break;
    case Phase::NightEnd:
    case Phase::Ending:
    case Phase::Title:
      break;
  }
  refresh_derived(show);
  // The caller's old buffer comes back as the show's empty list, so a caller
  // that keeps one buffer ticks without allocating.
  events.clear();
  std::swap(events, show.events);
}

std::vector<uint32_t> tick(Show& show, uint32_t elapsed_ms) {
  std::vector<uint32_t> events;
  tick_into(show, elapsed_ms, events);
  return events;
}

// Example: pick_slot(3) packs to 3 << 8 | 4 = 772. A released hold has tag 0, so the word 0
// unpacks as releasing station 0.
uint16_t pack_action(BotAction action) {
  uint8_t tag = TAG_START;
  uint8_t payload = 0;
  switch (action.kind) {
    case BotAction::Kind::Start:
      tag = TAG_START;
      break;
    case BotAction::Kind::Next:
      tag = TAG_NEXT;
      break;
    case BotAction::Kind::PickSlot:
      tag = TAG_PICK_SLOT;
      payload = action.arg;
      break;
    case BotAction::Kind::DropHeld:
      tag = TAG_DROP_HELD;
      break;
    case BotAction::Kind::UseStation:
      tag = TAG_USE_STATION;
      payload = action.arg;
      break;
    case BotAction::Kind::HoldStation:
      tag = action.pressed ? TAG_HOLD_PRESSED : TAG_HOLD_RELEASED;
      payload = action.arg;
      break;
    case BotAction::Kind::Sabotage:
      tag = TAG_SABOTAGE;
      payload = action.arg;
      break;
  }
  return uint16_t(tag | payload << 8);
}

// Tag 7 and tags 9 to 255 give nullopt. Actions without an argument ignore the high byte, and
// packing writes 0 there.
std::optional<BotAction> unpack_action(uint16_t word) {
  const uint8_t tag = uint8_t(word);
  const uint8_t payload = uint8_t(word >> 8);
  switch (tag) {
    case TAG_HOLD_RELEASED:
      return BotAction::hold_station(payload, false);
    case TAG_HOLD_PRESSED:
      return BotAction::hold_station(payload, true);
    case TAG_START:
      return BotAction::start();
    case TAG_NEXT:
      return BotAction::next();
    case TAG_PICK_SLOT:
      return BotAction::pick_slot(payload);
    case TAG_DROP_HELD:
      return BotAction::drop_held();
    case TAG_USE_STATION:
      return BotAction::use_station(payload);
    case TAG_SABOTAGE:
      return BotAction::sabotage(payload);
    default:
      return std::nullopt;
  }
}

// Byte i occupies bits 8i to 8i+7. hold_ms goes low byte first into bytes 2 and 3, so 1500
// (0x05DC) stores 0xDC and then 0x05.
uint64_t pack_step_view(const StepView& v) {
  const uint8_t bytes[8] = {uint8_t(v.needs_prop), v.prop,         uint8_t(v.hold_ms),
                            uint8_t(v.hold_ms >> 8), uint8_t(v.done), uint8_t(v.show_prop),
                            uint8_t(v.show_station), v.station};
  uint64_t word = 0;
  // Shifting from byte 7 down leaves byte 0 in the lowest bits.
  for (int i = 7; i >= 0; --i) word = word << 8 | bytes[i];
  return word;
}

// Any nonzero flag byte reads as true.
StepView unpack_step_view(uint64_t word) {
  auto byte = [word](int i) { return uint8_t(word >> (8 * i)); };
  StepView v;
  v.needs_prop = byte(0) != 0;
  v.prop = byte(1);
  v.hold_ms = uint16_t(byte(2) | byte(3) << 8);
  v.done = byte(4) != 0;
  v.show_prop = byte(5) != 0;
  v.show_station = byte(6) != 0;
  v.station = byte(7);
  return v;
}
