// Checks of the show's invariants, in their fixed order with their fixed messages.
#include "sim/invariants.h"

#include <algorithm>
#include <cmath>

namespace {

// Inclusive at both ends, so 0.0 and 1.0 both pass. A NaN fails both comparisons, so within
// returns false for it.
bool within(float value, float low, float high) {
  return value >= low && value <= high;
}

// Patience must be finite and in [0, 1], mood in [-1, 1] by its absolute value, and standing and
// legend in [0, 100]. For example, a mood of -1.0 passes and 1.01 fails.
bool meters_in_range(const Show& show) {
  return std::isfinite(show.patience_fraction) && within(show.patience_fraction, 0.0f, 1.0f) &&
         std::fabs(show.mood) <= 1.0f && within(show.standing, 0.0f, 100.0f) &&
         within(show.legend, 0.0f, 100.0f);
}

bool sabotage_offered_outside_rig(const Show& show) {
  if (show.phase == Phase::Rig) return false;
  for (bool offered : show.sabotage_offered) {
    if (offered) return true;
  }
  return false;
}

// Done steps must form an unbroken prefix: done, done, open passes, while done, open, done fails
// at k = 2. The loop also stops at MAX_STEPS if step_count claims more.
bool steps_in_order(const Show& show) {
  bool gap = false;
  for (uint8_t k = 0; k < show.step_count && k < MAX_STEPS; ++k) {
    if (!show.step_view[k].done) {
      gap = true;
    } else if (gap) {
      return false;
    }
  }
  return true;
}

// Applies only while the same trick of the same night is on with the same tricks_done; once any of
// these differs, steps may reset freely. Only the indices both states share are compared.
bool completed_step_undone(const ShowSnapshot& before, const Show& after) {
  if (before.trick != after.trick || before.night != after.night ||
      before.tricks_done != after.tricks_done) {
    return false;
  }
  const uint8_t shared = std::min(before.step_count, after.step_count);
  for (uint8_t k = 0; k < shared && k < MAX_STEPS; ++k) {
    if (before.step_view[k].done && !after.step_view[k].done) return true;
  }
  return false;
}

}  // namespace

ShowSnapshot take_snapshot(const Show& show) {
  ShowSnapshot s;
  s.phase = show.phase;
  s.night = show.night;
  s.tricks_done = show.tricks_done;
  s.trick = show.trick;
  s.shelf = show.shelf;
  s.step_count = show.step_count;
  s.step_view = show.step_view;
  s.station_view = show.station_view;
  s.patience_fraction = show.patience_fraction;
  s.mood = show.mood;
  s.standing = show.standing;
  s.legend = show.legend;
  s.takings = show.takings;
  s.holding = show.holding;
  s.held_prop = show.held_prop;
  s.standing_change = show.standing_change;
  s.legend_change = show.legend_change;
  s.night_number = show.night_number;
  s.grade_counts = show.grade_counts;
  s.sabotage_count = show.sabotage_count;
  s.sabotage_kinds = show.sabotage_kinds;
  s.sabotage_offered = show.sabotage_offered;
  s.stage_mood = show.stage_mood;
  s.ending = show.ending;
  s.last_grade = show.last_grade;
  return s;
}

// Runs the checks in this fixed order and returns the first failing message, or nullptr when every
// one holds.
const char* check_invariants(const ShowSnapshot& before, const Show& after,
                             std::span<const uint32_t> events) {
  if (!meters_in_range(after)) return "a meter left its range";
  if (sabotage_offered_outside_rig(after)) return "sabotage offered outside Rig";
  if (after.shelf.size() != SHELF_SLOTS) return "shelf slot count changed";
  // Compared exactly: outside Rig nothing may touch patience at all.
  if (after.phase == before.phase && after.phase != Phase::Rig &&
      !(after.patience_fraction == before.patience_fraction)) {
    return "patience ran outside Rig";
  }
  if (!steps_in_order(after)) return "steps completed out of order";
  if (completed_step_undone(before, after)) return "a completed step was undone";

  // Counts only. A batch must hold as many CrowdReacted as TrickGraded words, and any reaction
  // whose byte1 exceeds 2 fails. A count mismatch is reported before the intensity.
  uint32_t graded = 0;
  uint32_t reacted = 0;
  bool too_loud = false;
  for (uint32_t word : events) {
    const EventKind kind = event_kind(word);
    if (kind == EventKind::TrickGraded) ++graded;
    if (kind == EventKind::CrowdReacted) {
      ++reacted;
      if (event_byte1(word) > 2) too_loud = true;
    }
  }
  if (graded != reacted) return "a result is missing its crowd reaction";
  if (too_loud) return "crowd intensity exceeds two";
  return nullptr;
}
