// The self-test: each check is one function run in order over a shared
// context; the first failure ends the run with its message. Here are the
// scripted weeks and their report, the texts in their boxes, the show reaching
// Rig, the gestures, the announcements and the summary line.
#include "bot/self_test.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <memory>

#include "bot/gesture_checks.h"
#include "bot/self_test_checks.h"
#include "bot/text_fit.h"
#include "save/save.h"
#include "sfx/catalogue.h"
#include "sim/content.h"
#include "text/layout.h"
#include "ui/gesture_state.h"

namespace {

// Fixed seeds make every run play the same weeks and print the same report.
constexpr uint64_t SCRIPTED_WEEK_SEED = 1887;
constexpr uint64_t RIG_SHOW_SEED = 7;
// 399 ticks of 100 ms allow 39.9 s of simulated time to reach Rig.
constexpr uint32_t RIG_TICK_BUDGET = 399;
constexpr const char* GESTURES_PIECE = "hold gestures follow the hand";

// Checked in this order, so the failure names the first one missing.
constexpr std::array<Ending, ENDING_COUNT> ENDINGS_WANTED = {
    Ending::Shouldered, Ending::Cabbaged, Ending::TheatreClosed, Ending::TakeTheBow};

// Zero has no sign, positives get "+" and negatives keep the minus from to_string: 5 gives "+5",
// -3 gives "-3".
std::string signed_change(int32_t change) {
  if (change == 0) return "0";
  std::string text = change > 0 ? "+" : "";
  return text += std::to_string(change);
}

std::string whole(float value) {
  // lround sends halves away from zero, so 2.5 prints as 3 and -2.5 as -3.
  return std::to_string(std::lround(value));
}

// Patience left as a percentage of the total with one decimal, halves rounded
// up, worked in integers so the report never depends on float printing.
std::string percent(uint32_t left, uint32_t total) {
  if (total == 0) return "0.0%";
  // tenths is left*1000/total rounded with halves up: left 1, total 16 gives (2000 + 16) / 32 =
  // 63, printed as "6.3%". The arithmetic is done in 64 bits, so left * 2000 cannot overflow.
  const uint64_t tenths = (uint64_t(left) * 2000 + total) / (uint64_t(total) * 2);
  return std::to_string(tenths / 10) + "." + std::to_string(tenths % 10) + "%";
}

std::string ending_list(const std::vector<Ending>& endings) {
  std::string list = "[";
  for (size_t i = 0; i < endings.size(); ++i) {
    if (i > 0) list += ", ";
    list += ending_name(endings[i]);
  }
  return list + "]";
}

using Check = CheckResult (*)(SelfTestContext&);

// The checks, in the order they run.
constexpr std::array<Check, 11> CHECKS = {check_scripted_weeks,  check_glyphs,
                                          check_delivered_files, check_pictures_and_sounds,
                                          check_texts_fit,       check_show_reaches_rig,
                                          check_gestures,        check_phases_drawn,
                                          check_captions,        check_sounds_from_files,
                                          check_announcements};

std::string summary(const SelfTestContext& c) {
  const auto n = [](auto value) { return std::to_string(value); };
  // The phase count is the Ending value plus one, matching the Title-to-Ending loop in
  // check_phases_drawn.
  return c.weeks_piece + "; " + n(c.frames_drawn) + " frames drawn over " +
         n(uint32_t(Phase::Ending) + 1) + " phases and the credits; " + GESTURES_PIECE + "; " +
         std::string(c.files_piece) + "; " + n(font_count(c.render.fonts)) +
         " delivered fonts loaded; every text fits its box (bills, crowd captions on all " +
         n(SEAT_COUNT) + " faces, the night-end tally and rumours); " + n(c.announcements_fit) +
         " of " + n(c.announcements) + " announcements and riders set in the biggest bill face; " +
         n(c.captions_made) + " crowd captions over " + n(PERSONA_COUNT) +
         " rehearsed weeks, none repeated back to back for its reaction and intensity; " +
         n(c.sounds_from_files) + " of " + n(CATALOGUE_SIZE) +
         " sounds decode from delivered files; " + c.sound_piece;
}

}  // namespace

CheckResult check_week(BotPersona persona, const Show& show, const BotRun& run) {
  const std::string name = persona_name(persona);
  // The tests go in a fixed order, so a run that has an error is reported for that error before
  // any other test is made.
  if (run.error) return name + ": " + *run.error;
  if (!run.ending) return name + ": week did not finish";
  if (run.frames == 0 || run.graded == 0 || run.events.empty()) {
    return name + ": no scripted play was recorded";
  }
  // The first night must have closed on its NightEnd card, and that night must be night 1.
  if (run.night_rows.empty() || !run.night_rows[0].card || run.night_rows[0].night_number != 1) {
    return name + ": missed the first NightEnd card";
  }
  // Idle alone must lose: it must end with TheatreClosed on night 2 or night 3.
  if (persona == BotPersona::Idle &&
      !(*run.ending == Ending::TheatreClosed && (show.night == 2 || show.night == 3))) {
    return std::string("Idle did not lose");
  }
  // The finished week's record must pass the save validator.
  if (!validate(week_record(show))) return std::string("finished save failed validation");
  return std::nullopt;
}

std::string week_report_section(BotPersona persona, const BotRun& run) {
  std::string text = "\n";
  text += persona_name(persona);
  text += ": ";
  text += run.ending ? ending_name(*run.ending) : "none";
  text += "\nnight | standing | legend | P/G/S/B/A | sabotages | standing/legend change | card\n";
  for (const NightRow& row : run.night_rows) {
    text += std::to_string(row.night_number) + " | " + whole(row.standing) + " | " +
            whole(row.legend) + " | ";
    // Grade counts are joined with slashes in Grade order, under the P/G/S/B/A heading.
    for (size_t g = 0; g < GRADE_COUNT; ++g) {
      if (g > 0) text += "/";
      text += std::to_string(row.grade_counts[g]);
    }
    text += " | " + std::to_string(row.sabotage_count) + " | " +
            signed_change(row.standing_change) + "/" + signed_change(row.legend_change) + " | " +
            (row.card ? "NightEnd" : "closed mid-night") + "\n";
  }
  text += "\nnight | trick id | grade | patience left ms | percent\n";
  for (const TrickRow& row : run.trick_rows) {
    text += std::to_string(row.night) + " | " + trick_record(row.trick).id + " | " +
            grade_name(Grade(row.grade)) + " | " + std::to_string(row.patience_left_ms) + " | " +
            percent(row.patience_left_ms, row.patience_total_ms) + "\n";
  }
  return text;
}

CheckResult check_scripted_weeks(SelfTestContext& context) {
  std::string report;
  // Cleared first, so the check gives the same result each time it runs on the same context.
  context.noted_endings.clear();
  for (uint8_t p = 0; p < PERSONA_COUNT; ++p) {
    const auto persona = BotPersona(p);
    // Every persona gets a fresh show with the same seed and a blank save, so the weeks differ
    // only by persona.
    Show show = new_show(SCRIPTED_WEEK_SEED, SaveData{});
    const BotRun run = run_bot(show, persona);
    if (auto failure = check_week(persona, show, run)) return failure;
    // Endings are pushed in persona order, after each week has passed check_week.
    context.noted_endings.push_back(*run.ending);
    report += week_report_section(persona, run);
  }
  const auto& noted = context.noted_endings;
  // Each of the four endings must come from at least one of the nine weeks; the first one missing
  // is named.
  for (Ending wanted : ENDINGS_WANTED) {
    if (std::find(noted.begin(), noted.end(), wanted) == noted.end()) {
      return std::string("bots did not reach ") + ending_name(wanted) + ": " + ending_list(noted);
    }
  }
  context.weeks_piece = "nine deterministic weeks, all four endings: ";
  context.weeks_piece += ending_list(noted) + "\n" + report;
  return std::nullopt;
}

CheckResult check_show_reaches_rig(SelfTestContext& context) {
  context.rig_show = new_show(RIG_SHOW_SEED, SaveData{});
  // The show stays in the context, because the gesture and drawing checks run on it later.
  return bring_to_rig(context.rig_show);
}

CheckResult bring_to_rig(Show& show) {
  apply(show, BotAction::start());
  // Each tick is 100 ms, and ticking stops as soon as the phase is Rig.
  for (uint32_t i = 0; i < RIG_TICK_BUDGET && show.phase != Phase::Rig; ++i) tick(show, 100);
  if (show.phase == Phase::Rig) return std::nullopt;
  return std::string("the sim did not reach Rig (stuck in ") + phase_name(show.phase) + ")";
}

CheckResult check_gestures(SelfTestContext& context) {
  // The checks read the hand of this thread; give them a fresh one.
  reset_gesture_state();
  return run_gesture_checks(context.rig_show);
}

CheckResult check_texts_fit(SelfTestContext& context) {
  return text_fit_failure(text_fit_faults(context.render.fonts, show_texts()));
}

CheckResult check_announcements(SelfTestContext& context) {
  const std::vector<std::string_view> texts = announcement_texts();
  context.announcements = uint32_t(texts.size());
  // Counts the texts whose fit keeps the Bill face rather than falling back to another face.
  context.announcements_fit = uint32_t(std::count_if(texts.begin(), texts.end(), [&](auto text) {
    return fit_bill(context.render.fonts, text).face == Face::Bill;
  }));
  return std::nullopt;
}

SelfTestOutcome run_self_test() {
  // The context holds the delivery, fonts, pictures and sound bank: on the heap.
  auto context = std::make_unique<SelfTestContext>();
  // The order matters, because later checks read context fields that earlier ones fill, such as
  // the fonts and rig_show.
  for (Check check : CHECKS) {
    if (auto failure = check(*context)) return {false, std::move(*failure)};
  }
  return {true, summary(*context)};
}
