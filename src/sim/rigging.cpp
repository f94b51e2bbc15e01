// The cellar work of one trick: set-up and shelf shuffle, the rig clock,
// prop and station actions, wrong actions, riders, the patience warning and
// the grade a finished trick earns.
#include <algorithm>

#include "sim/rng.h"
#include "sim/rules.h"

namespace {

// Floor for a trick's scaled patience: a 3000 ms trick at 20% would get 600 ms and is raised to
// 1000.
constexpr uint32_t MIN_PATIENCE_MS = 1000;
// A wrong action within 650 ms of the last counted one is ignored completely: no count, no cost,
// no event and no line.
constexpr uint32_t WRONG_DEBOUNCE_MS = 650;
constexpr uint32_t WRONG_COST_MS = 600;
// Percent thresholds compare left * 100 with total * percent, so the grade needs no floating
// point.
constexpr uint64_t PERFECT_PERCENT = 55;
constexpr uint64_t SHAKY_BELOW_PERCENT = 25;


const TrickRecord& current_trick(const Show& show) {
  return trick_record(show.trick.value_or(0));
}

// A prop is available once this week's night reaches its tier, or when an earlier week's progress
// record lists its key.
bool prop_available(const Show& show, uint8_t prop) {
  const PropRecord& record = prop_record(prop);
  if (record.tier <= show.night) return true;
  const auto& unlocked = show.progress.unlocked_props;
  return std::find(unlocked.begin(), unlocked.end(), record.key) != unlocked.end();
}

// The props a trick puts on its shelf: what it needs first, then decoys from r on.
struct StockList {
  // Only the first count entries are meaningful.
  std::array<uint8_t, SHELF_SLOTS> props;
  uint8_t count = 0;

  // Skips a prop when the list is full, when the prop is unavailable, or when it is already
  // listed. A needed prop therefore never reappears as a decoy.
  void offer(const Show& show, uint8_t prop) {
    if (count >= SHELF_SLOTS || !prop_available(show, prop)) return;
    if (std::find(props.begin(), props.begin() + count, prop) != props.begin() + count) return;
    props[count++] = prop;
  }
};

// The trick's needed props are offered first so they win the slots when space is short. The rider,
// accident and botch props come next, then decoys from decoy_start upward, wrapping to prop 0.
// Slots left empty stay NONE_U8 and are shuffled in with the props.
void stock_shelf(Show& show, const TrickRecord& trick, uint32_t decoy_start) {
  StockList stock;
  for (uint8_t k = 0; k < trick.step_count; ++k) {
    if (trick.steps[k].needs_prop) stock.offer(show, trick.steps[k].prop);
  }
  if (trick.has_rider_step && trick.rider_step.needs_prop) stock.offer(show, trick.rider_step.prop);
  if (trick.has_accident) stock.offer(show, trick.accident.prop);
  stock.offer(show, trick.botch_prop);
  for (uint32_t k = 0; k < PROP_COUNT; ++k) {
    stock.offer(show, uint8_t((decoy_start + k) % PROP_COUNT));
  }

  // Filling first keeps slots beyond the stocked count empty.
  show.shelf.fill(NONE_U8);
  std::copy(stock.props.begin(), stock.props.begin() + stock.count, show.shelf.begin());
  // Fisher-Yates from the top, from the states that the next draws would use;
  // nothing is stored, so the next real draw repeats the value used for slot 11.
  for (uint32_t i = SHELF_SLOTS - 1; i >= 1; --i) {
    // The top slot uses the very next draw (k = 1), and each lower slot looks one draw further
    // ahead. Slot i swaps with a slot in 0..i.
    const uint32_t value = splitmix_peek(show.rng_state, SHELF_SLOTS - i);
    std::swap(show.shelf[i], show.shelf[value % (i + 1)]);
  }
}

// A step without a prop needs empty hands; a prop step needs exactly its prop in hand.
bool step_accepts_hand(const Show& show, const Step& step) {
  if (!step.needs_prop) return !show.holding;
  return show.holding && show.held_prop == step.prop;
}

// Only events raised since the last tick are still in this list.
bool events_pending(const Show& show, EventKind kind) {
  for (uint32_t word : show.events) {
    if (event_kind(word) == kind) return true;
  }
  return false;
}

// Raises HoldEnded only when a hold is active, so calling it twice raises no second event.
void end_hold(Show& show) {
  if (show.held_station == NONE_U8) return;
  raise_event(show, make_event(EventKind::HoldEnded, show.held_station));
  show.held_station = NONE_U8;
}

// A pending wrong volunteer overrides everything as Accident. Example with a 10000 ms total: 6000
// ms left and no wrong actions gives 600000 ≥ 550000, Perfect. With one wrong action, 2000 ms left
// gives Shaky (200000 < 250000) and 4000 ms gives Good. Two or more wrong actions always give
// Shaky.
Grade completion_grade(const Show& show) {
  if (show.wrong_volunteer_pending) return Grade::Accident;
  const uint64_t left = uint64_t(show.patience_left_ms) * 100;
  const uint64_t total = show.patience_total_ms;
  if (show.wrong_actions == 0 && left >= total * PERFECT_PERCENT) return Grade::Perfect;
  if (show.wrong_actions <= 1)
    return left < total * SHAKY_BELOW_PERCENT ? Grade::Shaky : Grade::Good;
  return Grade::Shaky;
}

void complete_step(Show& show) {
  // Copied because grading may follow within this call.
  const Step step = show.steps[show.step_index];
  end_hold(show);
  if (step.needs_prop) show.holding = false;  // used up on stage; nothing goes back
  show.hold_progress_ms = 0;
  show.step_index += 1;
  raise_event(show, make_event(EventKind::StepDone, step.station));
  // The last step grades the trick at once, moving the show to Result.
  if (show.step_index == show.step_count) grade_trick(show, completion_grade(show));
}

// The accident test runs before the debounce. Holding the accident prop at the accident step's
// station therefore ends the trick as Accident even right after another wrong action.
void wrong_action(Show& show, uint8_t station) {
  const Step& step = show.steps[show.step_index];
  const TrickRecord& trick = current_trick(show);
  if (step.station == station && show.holding && trick.has_accident &&
      trick.accident.step == show.step_index && trick.accident.prop == show.held_prop) {
    grade_trick(show, Grade::Accident);
    return;
  }
  if (show.last_wrong_valid && sub_floor(show.rig_ms, show.last_wrong_ms) < WRONG_DEBOUNCE_MS) {
    return;
  }
  show.last_wrong_valid = true;
  show.last_wrong_ms = show.rig_ms;
  if (show.wrong_actions < UINT32_MAX) show.wrong_actions += 1;
  // Each counted wrong action costs 600 ms of patience, stopping at zero.
  show.patience_left_ms = sub_floor(show.patience_left_ms, WRONG_COST_MS);
  raise_event(show,
              make_event(EventKind::WrongAction, station, show.holding ? 1 : 0, show.held_prop));
  // Only the first counted wrong action of a trick speaks the table 3 cover; set_up_trick clears
  // the flag.
  if (!show.cover_line_said) {
    speak_line(show, 3);
    show.cover_line_said = true;
  }
  patience_checks(show);
  // The lost time can cross a threshold or empty the patience, so the checks and the botch follow
  // the cost.
  if (show.patience_left_ms == 0) grade_trick(show, Grade::Botched);
}

}  // namespace

// Nights 0 and 1 give level 0. Nights past NIGHT_COUNT give 2. Any other night reads its own
// record (index night - 1), clamped to 1..2. In refresh_views, level 0 shows prop and station, 1
// shows the station only, and 2 shows neither.
uint8_t hint_level(uint8_t night) {
  if (night <= 1) return 0;
  if (night > NIGHT_COUNT) return 2;
  const uint16_t level = night_record(uint8_t(night - 1)).hint_level;
  return uint8_t(std::clamp<uint16_t>(level, 1, 2));
}

// Every per-trick field is reset before the shelf is stocked. Patience is scaled by the night's
// percent: 8000 ms at 125% gives 10000. Exactly one draw is stored, for the decoy start; the
// shuffle only peeks past it.
void set_up_trick(Show& show, uint16_t trick_number) {
  const TrickRecord& trick = trick_record(trick_number);
  show.trick = trick_number;
  show.stage_text.assign(trick.promise);
  show.stage_mood = 0;
  show.last_grade.reset();
  show.holding = false;

  std::copy(trick.steps.begin(), trick.steps.begin() + trick.step_count, show.steps.begin());
  show.step_count = trick.step_count;
  show.step_index = 0;
  show.hold_progress_ms = 0;
  show.rider_added = false;
  show.patience_warned = false;
  show.cover_line_said = false;
  show.last_wrong_valid = false;
  show.rig_ms = 0;
  show.wrong_actions = 0;

  // Night 0, the title, reads the first night's record.
  const uint8_t night_index = show.night > 0 ? uint8_t(show.night - 1) : 0;
  const uint64_t scaled =
      uint64_t(trick.patience_ms) * night_record(night_index).patience_percent / 100;
  show.patience_total_ms = uint32_t(std::max<uint64_t>(MIN_PATIENCE_MS, scaled));
  show.patience_left_ms = show.patience_total_ms;

  const uint32_t decoy_start = splitmix_draw(show.rng_state) % PROP_COUNT;
  stock_shelf(show, trick, decoy_start);

  enter_phase(show, Phase::Announce);
  raise_event(show, make_event16(EventKind::TrickAnnounced, 0, trick_number));
}

// Checking at once means a rider whose percent is 100 or more joins the moment rigging begins.
void enter_rig(Show& show) {
  enter_phase(show, Phase::Rig);
  patience_checks(show);
}

// Each check fires at most once per trick, guarded by its flag. With a 10000 ms total and
// rider_percent 40, the rider joins at 4000 ms left. The warning comes at a quarter, 2500 ms. The
// rider is appended only while MAX_STEPS leaves room.
void patience_checks(Show& show) {
  if (show.phase != Phase::Rig || !show.trick) return;
  const TrickRecord& trick = current_trick(show);
  const uint64_t left = show.patience_left_ms;
  const uint64_t total = show.patience_total_ms;
  if (trick.has_rider_step && !show.rider_added && left * 100 <= total * trick.rider_percent &&
      show.step_count < MAX_STEPS) {
    show.rider_added = true;
    show.steps[show.step_count++] = trick.rider_step;
    show.stage_text.assign(trick.rider_line);
    raise_event(show, make_event16(EventKind::RiderAdded, 0, *show.trick));
  }
  if (!show.patience_warned && left * 4 <= total) {
    show.patience_warned = true;
    show.stage_mood = 1;
    // A rider just spoken keeps the stage; the stalling line would bury it.
    if (!events_pending(show, EventKind::RiderAdded)) speak_line(show, 1);
    raise_event(show, make_event(EventKind::PatienceLow));
  }
}

// The order is the fluster timer, then both clocks, then the thresholds, then a botch, then hold
// progress. When the fluster timer runs out in this tick, the mood returns to 0 unless the warning
// holds it.
void rig_tick(Show& show, uint32_t elapsed_ms) {
  if (show.stage_mood_ms != 0) {
    const uint32_t before = show.stage_mood_ms;
    show.stage_mood_ms = sub_floor(before, elapsed_ms);
    if (elapsed_ms >= before && !show.patience_warned) show.stage_mood = 0;
  }
  show.rig_ms = add_saturating(show.rig_ms, elapsed_ms);
  show.patience_left_ms = sub_floor(show.patience_left_ms, elapsed_ms);
  patience_checks(show);
  // Running out botches the trick before hold progress, so a hold that would finish in the same
  // tick does not count.
  if (show.patience_left_ms == 0) {
    grade_trick(show, Grade::Botched);
    return;
  }
  if (show.step_index >= show.step_count) return;
  const Step& step = show.steps[show.step_index];
  // Progress builds only while the current step's station is held with a suitable hand. It
  // survives a release and resets only when a step completes or a trick is set up.
  if (show.held_station == step.station && step.hold_ms != 0 && step_accepts_hand(show, step)) {
    show.hold_progress_ms = add_saturating(show.hold_progress_ms, elapsed_ms);
    if (show.hold_progress_ms >= step.hold_ms) complete_step(show);
  }
}

// Picking the prop already in hand does nothing. Picking another raises PropPutBack for the old
// prop, then PropPicked. The shelf itself never changes.
void pick_slot(Show& show, uint8_t slot) {
  if (slot >= SHELF_SLOTS || show.shelf[slot] == NONE_U8) return;
  const uint8_t prop = show.shelf[slot];
  if (show.holding && show.held_prop == prop) return;
  end_hold(show);
  if (show.holding) raise_event(show, make_event(EventKind::PropPutBack, show.held_prop));
  show.holding = true;
  show.held_prop = prop;
  raise_event(show, make_event(EventKind::PropPicked, prop));
}

// Any hold ends even when the hands are empty.
void drop_held(Show& show) {
  end_hold(show);
  if (!show.holding) return;
  raise_event(show, make_event(EventKind::PropPutBack, show.held_prop));
  show.holding = false;
}

// A wrong station or hand counts as a wrong action. A step with hold_ms 0 completes on a plain use
// and ignores a press. A hold step starts a hold only on a press; pressing the station already
// held raises no second HoldBegan.
void use_station(Show& show, uint8_t station, bool as_hold) {
  if (show.step_index >= show.step_count) return;
  const Step& step = show.steps[show.step_index];
  if (step.station != station || !step_accepts_hand(show, step)) {
    wrong_action(show, station);
    return;
  }
  if (step.hold_ms == 0) {
    if (!as_hold) complete_step(show);
    return;
  }
  if (as_hold && show.held_station != station) {
    end_hold(show);
    show.held_station = station;
    raise_event(show, make_event(EventKind::HoldBegan, station));
  }
}

// Releasing a station other than the held one is ignored.
void release_station(Show& show, uint8_t station) {
  if (show.held_station == station) end_hold(show);
}
