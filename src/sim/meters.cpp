// What a grade and a sabotage do to the meters, how the week's ending is
// chosen, and the progress record a finished week leaves behind.
#include <algorithm>
#include <array>

#include "sim/rules.h"

namespace {

// One row per grade: takings per trick tier, the three meter deltas, and the reaction and
// intensity sent with CrowdReacted.
struct GradeEffect {
  uint32_t takings_per_tier;
  float mood;
  float standing;
  float legend;
  Reaction reaction;
  uint8_t intensity;
};

// By Grade: Perfect, Good, Shaky, Botched, Accident.
constexpr std::array<GradeEffect, GRADE_COUNT> GRADE_EFFECTS = {{
    {100, 0.16f, 2.0f, 0.0f, Reaction::Gasp, 2},
    {70, 0.08f, 1.0f, 0.0f, Reaction::Applause, 1},
    {35, -0.06f, -1.0f, 1.0f, Reaction::Laugh, 1},
    {0, -0.24f, -7.0f, 0.0f, Reaction::Jeer, 2},
    {60, 0.12f, -2.0f, 7.0f, Reaction::Laugh, 2},
}};
// Tiers above 5 pay as tier 5, so a Perfect on a tier-7 trick earns 100 * 5 = 500.
constexpr uint8_t MAX_TAKINGS_TIER = 5;

struct SabotageCost {
  float standing;
  float legend;
};
// Applies when mood is below 0.15 or when the last reaction is 0 (the Murmur that start_week sets)
// or above 4.
constexpr SabotageCost DEFAULT_SABOTAGE_COST = {-12.0f, 4.0f};
// While the house is warm (mood at least this), the last reaction sets the cost.
constexpr float WARM_MOOD = 0.15f;
// By last reaction Gasp, Laugh, Jeer, Applause.
constexpr std::array<SabotageCost, 4> WARM_SABOTAGE_COSTS = {{
    {-8.0f, 7.0f},
    {-8.0f, 7.0f},
    {-12.0f, 4.0f},
    {-8.0f, 7.0f},
}};
// The false bottom takes 15% of the trick's full patience from what is left: a 20000 ms trick
// loses 3000 ms, stopping at zero.
constexpr uint32_t FALSE_BOTTOM_PERCENT = 15;
// Length of the flustered stage mood after a sabotage. rig_tick counts it down and enter_phase
// clears it.
constexpr uint32_t FLUSTER_MS = 1200;

// The bow needs both thresholds. Because it is tested before Shouldered, standing 80 with legend
// 95 bows rather than being shouldered.
constexpr float BOW_MIN_STANDING = 5.0f;
constexpr float BOW_MIN_LEGEND = 90.0f;
constexpr float SHOULDERED_MIN_STANDING = 75.0f;
constexpr uint32_t MAX_WEEKS_PLAYED = 1000000;

float clamp_meter(float value, float low, float high) {
  return std::clamp(value, low, high);
}

// Example: a sabotage at mood 0.2 after a Laugh costs -8 standing and +7 legend. After a Jeer, or
// at mood 0.1 after anything, it costs -12 and +4.
SabotageCost sabotage_cost(const Show& show) {
  const auto reaction = uint8_t(show.last_reaction);
  if (show.mood >= WARM_MOOD && reaction >= 1 && reaction <= 4) {
    return WARM_SABOTAGE_COSTS[reaction - 1];
  }
  return DEFAULT_SABOTAGE_COST;
}

// A linear search keeps the order of first insertion and keeps each key out of the list a second
// time.
void push_unique(std::vector<std::string>& list, const char* key) {
  if (std::find(list.begin(), list.end(), key) == list.end()) list.emplace_back(key);
}

}  // namespace

// The order is takings, count, meters, text, the Result phase, then the TrickGraded and
// CrowdReacted events. If standing lands on exactly 0, choose_ending replaces Result at once and
// WeekEnded follows the two grade events.
void grade_trick(Show& show, Grade grade) {
  const GradeEffect& effect = GRADE_EFFECTS[uint8_t(grade)];
  const TrickRecord& trick = trick_record(show.trick.value_or(0));
  const uint32_t tier = std::min<uint8_t>(trick.tier, MAX_TAKINGS_TIER);
  show.takings += uint64_t(effect.takings_per_tier) * tier;
  uint8_t& count = show.grade_counts[uint8_t(grade)];
  // The count stops at 255 instead of wrapping.
  if (count < UINT8_MAX) count += 1;
  show.legend = clamp_meter(show.legend + effect.legend, 0.0f, 100.0f);
  show.mood = clamp_meter(show.mood + effect.mood, -1.0f, 1.0f);
  show.standing = clamp_meter(show.standing + effect.standing, 0.0f, 100.0f);
  show.last_reaction = effect.reaction;
  show.last_grade = grade;
  show.stage_mood = (grade == Grade::Perfect || grade == Grade::Good) ? 2 : 1;
  show.stage_text.assign(trick.outcomes[uint8_t(grade)]);
  // Clearing this here limits a wrong-volunteer sabotage to the trick in progress.
  show.wrong_volunteer_pending = false;
  enter_phase(show, Phase::Result);
  const uint16_t trick_number = show.trick.value_or(0);
  raise_event(show, make_event16(EventKind::TrickGraded, uint8_t(grade), trick_number));
  raise_event(show,
              make_event(EventKind::CrowdReacted, effect.intensity, uint8_t(effect.reaction)));
  if (show.standing == 0.0f) choose_ending(show);
}

// A kind that is not offered changes nothing; refresh_derived offers a kind only in Rig and only
// if it is unused this night. Otherwise the cost and the kind's effect come first, then the event.
// The ending check comes next, then the patience checks, a botch if patience ran out, and finally
// the cover line.
void play_sabotage(Show& show, uint8_t kind_byte) {
  const auto kind = uint8_t(sabotage_played(kind_byte));
  if (!show.sabotage_offered[kind]) return;
  show.sabotage_used[kind] = true;
  if (show.sabotage_count < UINT8_MAX) show.sabotage_count += 1;
  show.sabotage_kinds[kind] = true;

  const SabotageCost cost = sabotage_cost(show);
  // Unlike grade_trick, these clamp on one side only: standing floors at 0 and legend caps at 100.
  show.standing = std::max(show.standing + cost.standing, 0.0f);
  show.legend = std::min(show.legend + cost.legend, 100.0f);

  switch (Sabotage(kind)) {
    case Sabotage::DropFalseBottom: {
      const uint32_t drop = uint32_t(uint64_t(show.patience_total_ms) * FALSE_BOTTOM_PERCENT / 100);
      show.patience_left_ms = show.patience_left_ms > drop ? show.patience_left_ms - drop : 0;
      break;
    }
    case Sabotage::ShowWires:
      if (show.wrong_actions < UINT32_MAX) show.wrong_actions += 1;
      break;
    case Sabotage::WrongVolunteer:
      show.wrong_volunteer_pending = true;
      break;
  }
  raise_event(show, make_event(EventKind::Sabotaged, kind_byte));

  if (show.standing == 0.0f) {
    choose_ending(show);
    return;
  }
  // The false-bottom drop can cross the rider or warning threshold, so those are checked before
  // the cover line is chosen.
  patience_checks(show);
  if (show.patience_left_ms == 0) {
    grade_trick(show, Grade::Botched);
    return;
  }
  // Table 2 is the sabotage cover. The fluster mood lasts FLUSTER_MS unless the patience warning
  // has already claimed the stage mood.
  speak_line(show, 2);
  show.stage_mood = 1;
  show.stage_mood_ms = FLUSTER_MS;
}

// Standing at or below 0 closes the theatre whatever the legend. Otherwise the choice is the bow
// (mood 3), Shouldered (mood 2) or the fallback Cabbaged (mood 1). Standing 80 with legend 50
// gives Shouldered; standing 40 gives Cabbaged.
void choose_ending(Show& show) {
  Ending ending = Ending::Cabbaged;
  uint8_t mood = 1;
  if (show.standing <= 0.0f) {
    ending = Ending::TheatreClosed;
  } else if (show.standing >= BOW_MIN_STANDING && show.legend >= BOW_MIN_LEGEND) {
    ending = Ending::TakeTheBow;
    mood = 3;
  } else if (show.standing >= SHOULDERED_MIN_STANDING) {
    ending = Ending::Shouldered;
    mood = 2;
  }
  show.stage_mood = mood;
  show.ending = ending;
  const auto& lines = ending_record(ending).lines;
  show.stage_text.assign(lines[0]);
  show.stage_text.push_back('\n');
  show.stage_text.append(lines[1]);
  show.stage_text.push_back('\n');
  show.stage_text.append(lines[2]);
  enter_phase(show, Phase::Ending);
  raise_event(show, make_event(EventKind::WeekEnded, uint8_t(ending)));
}

// Without an ending, only the version changes. Otherwise weeks_played becomes min(w, 999999) + 1,
// so it never passes 1,000,000. Legend is truncated before comparison (89.9 counts as 89).
SaveData week_record(const Show& show) {
  SaveData record = show.progress;
  record.version = 1;
  if (!show.ending) return record;
  record.weeks_played = std::min(record.weeks_played, MAX_WEEKS_PLAYED - 1) + 1;
  const int64_t takings = show.takings > uint64_t(INT64_MAX) ? INT64_MAX : int64_t(show.takings);
  record.best_score = std::max(record.best_score, takings);
  const uint32_t legend = show.legend > 0.0f ? uint32_t(show.legend) : 0;
  record.best_legend = std::max(record.best_legend, legend);
  for (uint8_t p = 0; p < PROP_COUNT; ++p) {
    const PropRecord& prop = prop_record(p);
    // Every prop whose tier is at most the night reached unlocks, in table order, so later weeks
    // can stock it from night 1.
    if (prop.tier <= show.night) push_unique(record.unlocked_props, prop.key);
  }
  push_unique(record.endings_seen, ending_record(*show.ending).key);
  return record;
}
