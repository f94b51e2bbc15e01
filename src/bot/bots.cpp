// The scripted players: their rig decisions, the step loop and the run record.
#include "bot/bots.h"

#include <array>
#include <cmath>

#include "sim/invariants.h"

namespace {

// Indexed by the persona's numeric value, so entry k names persona k; persona_name answers "?" for
// any value past the table.
constexpr std::array<const char*, PERSONA_COUNT> PERSONA_NAMES = {
    "Perfect",      "Sloppy",         "Idle",
    "Saboteur",     "SaboteurSloppy", "SaboteurEveryTrick",
    "SaboteurLate", "SaboteurOnce",   "SaboteurTwice"};

constexpr uint32_t WAIT_STEPS = 10;  // a second's pause before each cue
constexpr uint32_t CARELESS_PRESSES = 2;
constexpr uint32_t CARELESS_GAP_STEPS = 7;  // presses eight steps apart, past the debounce
constexpr uint8_t NO_SABOTAGE = NONE_U8;

// What the bot remembers between steps; the per-trick part is cleared when a
// new trick reaches Rig.
struct BotMemory {
  // rig_decision resets this struct with just its first three fields, so seen_rig, night and
  // tricks_done must stay first and in this order; every later field goes back to its default on
  // each new trick.
  bool seen_rig = false;
  uint8_t night = 0;
  uint8_t tricks_done = 0;
  bool sabotaged = false;
  // Wrong presses made so far, and steps still to skip before the next one.
  uint32_t wrong_uses = 0;
  uint32_t wrong_wait = 0;
  // Starts false so the first Rig step of a trick starts the wait, even when no steps are done yet
  // and done_seen already matches at 0.
  bool started = false;
  uint32_t wait = 0;
  uint32_t done_seen = 0;
};

bool is_careless(BotPersona p) {
  return p == BotPersona::Sloppy || p == BotPersona::SaboteurSloppy ||
         p == BotPersona::SaboteurEveryTrick;
}

// The sabotage this persona wants on the trick in front of it, or NO_SABOTAGE.
uint8_t wanted_sabotage(BotPersona p, const ShowSnapshot& s) {
  const uint8_t t = s.tricks_done;
  const uint8_t n = s.night;
  // Counts tricks from tricks_done: tricks 2, 4 and 6 get a sabotage and every other trick gets
  // none.
  const auto by_trick = [t]() -> uint8_t {
    if (t == 2) return uint8_t(Sabotage::DropFalseBottom);
    if (t == 4) return uint8_t(Sabotage::ShowWires);
    if (t == 6) return uint8_t(Sabotage::WrongVolunteer);
    return NO_SABOTAGE;
  };
  switch (p) {
    case BotPersona::Saboteur:
    case BotPersona::SaboteurSloppy:
      return by_trick();
    case BotPersona::SaboteurLate:
      return n >= 3 ? by_trick() : NO_SABOTAGE;
    case BotPersona::SaboteurEveryTrick:
      // Takes the lowest-numbered kind on offer, whatever the trick.
      for (uint8_t k = 0; k < SABOTAGE_COUNT; ++k) {
        if (s.sabotage_offered[k]) return k;
      }
      return NO_SABOTAGE;
    case BotPersona::SaboteurOnce:
      return n == 1 && t == 2 ? uint8_t(Sabotage::DropFalseBottom) : NO_SABOTAGE;
    case BotPersona::SaboteurTwice:
      if (n == 1 && t == 2) return uint8_t(Sabotage::DropFalseBottom);
      if (n == 3 && t == 6) return uint8_t(Sabotage::WrongVolunteer);
      return NO_SABOTAGE;
    default:
      return NO_SABOTAGE;
  }
}

// Every persona whose value is at or above Saboteur counts as a saboteur, so the sabotaging
// personas must stay last in the enum.
bool sabotages(BotPersona p) {
  return uint8_t(p) >= uint8_t(BotPersona::Saboteur);
}

// One Rig step of the bot. Returns an error message when the bot cannot go on.
std::optional<std::string> rig_decision(Show& show, BotPersona persona, const ShowSnapshot& s,
                                        BotMemory& memory) {
  // Idle never acts in Rig; the show only ticks.
  if (persona == BotPersona::Idle) return std::nullopt;
  if (!memory.seen_rig || s.night != memory.night || s.tricks_done != memory.tricks_done) {
    memory = BotMemory{true, s.night, s.tricks_done};
  }

  // Sabotage waits until the trick's first step is done and happens at most once per trick. If the
  // wanted kind is not on offer, sabotaged stays false and the check runs again next step.
  if (sabotages(persona) && !memory.sabotaged && s.step_count > 0 && s.step_view[0].done) {
    const uint8_t kind = wanted_sabotage(persona, s);
    if (kind != NO_SABOTAGE && s.sabotage_offered[kind]) {
      apply(show, BotAction::sabotage(kind));
      memory.sabotaged = true;
    }
  }

  uint8_t current = 0;
  uint32_t done = 0;
  while (current < s.step_count && s.step_view[current].done) ++current;
  for (uint8_t k = 0; k < s.step_count; ++k) done += s.step_view[k].done ? 1 : 0;
  if (current >= s.step_count) return std::nullopt;
  const StepView& step = s.step_view[current];

  // Careless personas first make two wrong presses: TrapdoorLeft when the cue is Ropes, otherwise
  // Ropes. The first press sets wrong_wait to 7, which runs down over the next seven steps, so the
  // second press comes eight steps later.
  if (is_careless(persona) && memory.wrong_uses < CARELESS_PRESSES) {
    if (memory.wrong_wait == 0) {
      const uint8_t wrong = step.station == uint8_t(Station::Ropes) ? uint8_t(Station::TrapdoorLeft)
                                                                    : uint8_t(Station::Ropes);
      apply(show, BotAction::use_station(wrong));
      memory.wrong_uses += 1;
      memory.wrong_wait = CARELESS_GAP_STEPS;
    } else {
      memory.wrong_wait -= 1;
    }
    return std::nullopt;
  }

  // Traced: wait is set to 10 and counts down through ten steps that return early, so the cue is
  // acted on in the eleventh step after the done count changes.
  if (done != memory.done_seen || !memory.started) memory.wait = WAIT_STEPS;
  memory.done_seen = done;
  if (memory.wait > 0) {
    memory.wait -= 1;
    memory.started = true;
    return std::nullopt;
  }

  // Picks the first shelf slot holding the needed prop unless it is already in hand. It fails when
  // no slot has it.
  if (step.needs_prop && !(s.holding && s.held_prop == step.prop)) {
    uint8_t slot = 0;
    while (slot < SHELF_SLOTS && s.shelf[slot] != step.prop) ++slot;
    if (slot == SHELF_SLOTS) {
      return "required prop " + std::to_string(step.prop) + " missing on night " +
             std::to_string(s.night);
    }
    apply(show, BotAction::pick_slot(slot));
  } else if (!step.needs_prop && s.holding) {
    return "completed prop still held before bare-handed cue on night " + std::to_string(s.night);
  }
  // A cue with a hold time is started as a press held down rather than a single use.
  if (step.hold_ms == 0) {
    apply(show, BotAction::use_station(step.station));
  } else {
    apply(show, BotAction::hold_station(step.station, true));
  }
  // With wait left at 0, the bot repeats the cue on every step until the done count changes.
  memory.wait = 0;
  memory.started = true;
  return std::nullopt;
}

// Example: 4000 ms of patience at 20 percent gives 800, which is raised to the 1000 ms floor.
// Night 0 reads the first night's record, like night 1.
uint32_t recomputed_total(uint16_t trick, uint8_t night) {
  const uint8_t night_index = night > 0 ? uint8_t(night - 1) : 0;
  const uint64_t scaled =
      uint64_t(trick_record(trick).patience_ms) * night_record(night_index).patience_percent / 100;
  return uint32_t(scaled < 1000 ? 1000 : scaled);
}

NightRow night_row(const Show& show, bool card) {
  return NightRow{show.standing,       show.legend,         show.standing_change,
                  show.legend_change,  show.night_number,   show.grade_counts,
                  show.sabotage_count, show.sabotage_kinds, card};
}

// A trick row's time left is the total times the show's patience fraction, rounded; for example
// 5000 at 0.37 gives 1850.
void record_step(BotRun& run, const Show& show, const std::vector<uint32_t>& events) {
  bool night_over = false;
  for (uint32_t word : events) {
    const EventKind kind = event_kind(word);
    if (kind == EventKind::NightOver) night_over = true;
    if (kind != EventKind::TrickGraded) continue;
    run.graded += 1;
    const uint16_t trick = event_high16(word);
    const uint32_t total = recomputed_total(trick, show.night);
    const auto left = uint32_t(std::llround(double(total) * double(show.patience_fraction)));
    run.trick_rows.push_back(TrickRow{left, total, trick, show.night, event_byte1(word)});
  }
  // NightOver adds a row with the card flag set. On reaching Ending without one, a row without the
  // card is added only if this night has none yet.
  if (night_over) {
    run.night_rows.push_back(night_row(show, true));
  } else if (show.phase == Phase::Ending &&
             (run.night_rows.empty() || run.night_rows.back().night_number != show.night_number)) {
    run.night_rows.push_back(night_row(show, false));
  }
  run.events.insert(run.events.end(), events.begin(), events.end());
}

}  // namespace

const char* persona_name(BotPersona persona) {
  const auto index = uint8_t(persona);
  return index < PERSONA_COUNT ? PERSONA_NAMES[index] : "?";
}

// The snapshot is taken before the decision's actions, so check_invariants judges the actions and
// the tick together. The order within a step is decide, tick, check, record, watch, then stop on
// Ending.
BotRun run_bot(Show& show, BotPersona persona, const BotStepWatcher& watch) {
  BotRun run;
  BotMemory memory;
  std::vector<uint32_t> events;  // one buffer, swapped with the show's each tick
  // Nothing changes the show between one step's tick and the next step's
  // decision, so the snapshot after a tick is also the next decision's view.
  ShowSnapshot previous = take_snapshot(show);
  for (uint32_t step = 0; step < BOT_STEP_BUDGET; ++step) {
    const ShowSnapshot& s = previous;
    switch (s.phase) {
      case Phase::Title:
        apply(show, BotAction::start());
        break;
      case Phase::NightEnd:
        apply(show, BotAction::next());
        break;
      case Phase::Rig:
        if (auto error = rig_decision(show, persona, s, memory)) {
          run.error = std::move(error);
          return run;
        }
        break;
      default:
        break;
    }
    tick_into(show, BOT_STEP_MS, events);
    run.frames += 1;
    if (const char* breach = check_invariants(previous, show, events)) {
      run.error = breach;
      return run;
    }
    record_step(run, show, events);
    if (watch) watch(show, events);
    if (show.phase == Phase::Ending) {
      run.ending = show.ending;
      return run;
    }
    previous = take_snapshot(show);
  }
  // Reached only when BOT_STEP_BUDGET steps pass without an error or the Ending phase.
  run.error = "scripted frame budget exhausted";
  return run;
}
