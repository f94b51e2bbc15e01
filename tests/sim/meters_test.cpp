// What grades and sabotage do to the meters, the endings and the week's record.
#include <gtest/gtest.h>

#include "show_fixture.h"

namespace {

// Each sabotage kind travels as its enum value in one byte, which is what BotAction::sabotage
// takes.
const uint8_t DROP = uint8_t(Sabotage::DropFalseBottom);
const uint8_t WIRES = uint8_t(Sabotage::ShowWires);
const uint8_t VOLUNTEER = uint8_t(Sabotage::WrongVolunteer);

// Plays each remaining step cleanly until the trick leaves Rig, so the grade comes from the meters
// and counters a test has set beforehand.
void finish_trick(Show& show) {
  while (show.phase == Phase::Rig) do_current_step(show);
}

// From a fresh 70 standing, a Perfect trick ends on 72. Mood 0.9 is clamped at 1.0. The Perfect
// counter already at 255 stays at 255 rather than wrapping to 0.
TEST(Grades, MetersHoldTheirRangesAndCountersSaturate) {
  Show show = show_in_rig();
  show.legend = 97.0f;
  show.mood = 0.9f;
  show.grade_counts[uint8_t(Grade::Perfect)] = 255;
  finish_trick(show);
  EXPECT_EQ(show.last_grade, Grade::Perfect);
  EXPECT_EQ(show.mood, 1.0f);
  EXPECT_EQ(show.standing, 72.0f);
  EXPECT_EQ(show.grade_counts[uint8_t(Grade::Perfect)], 255);
  EXPECT_EQ(show.takings, 100u);
  EXPECT_EQ(show.stage_mood, 2);
}

// Letting the whole of patience run out botches the trick. The botch takes the last 3 standing,
// stops at 0 and ends the week in the same tick. The last three events are the grade, the jeer and
// WeekEnded.
TEST(Grades, BotchingTheLastStandingClosesTheTheatreAtOnce) {
  Show show = show_in_rig();
  show.standing = 3.0f;
  const auto events = tick(show, show.patience_left_ms);
  EXPECT_EQ(show.standing, 0.0f);
  EXPECT_EQ(show.phase, Phase::Ending);
  EXPECT_EQ(show.ending, Ending::TheatreClosed);
  // Only the last three events are compared, so whatever the tick raised earlier does not matter
  // here.
  const std::vector<uint32_t> tail(events.end() - 3, events.end());
  EXPECT_EQ(tail, (std::vector<uint32_t>{
                      make_event16(EventKind::TrickGraded, uint8_t(Grade::Botched), 0),
                      make_event(EventKind::CrowdReacted, 2, uint8_t(Reaction::Jeer)),
                      make_event(EventKind::WeekEnded, uint8_t(Ending::TheatreClosed))}));
}

// The changes are measured against the starting meters. Standing 61.5 against 70 is -8.5, which
// rounds to -9, and legend 2.5 rounds to 3.
TEST(Grades, StandingChangeRoundsHalvesAwayFromZero) {
  Show show = show_in_rig();
  show.standing = 61.5f;
  show.legend = 2.5f;
  tick(show, 0);
  EXPECT_EQ(show.standing_change, -9);
  EXPECT_EQ(show.legend_change, 3);
}

// Only the second row has both a mood of at least 0.15 and Applause as the last reaction. That row
// ends on 62 standing and 7 legend; every other row ends on 58 and 4. Every row still counts one
// wrong action and flusters the stage (mood 1) for 1200 ms.
TEST(Sabotage, CostFollowsTheLastReactionOnlyWhileTheHouseIsWarm) {
  struct Case {
    float mood;
    Reaction last;
    float standing;
    float legend;
  };
  const Case cases[] = {
      {0.14f, Reaction::Applause, 58.0f, 4.0f},
      {0.15f, Reaction::Applause, 62.0f, 7.0f},
      {0.15f, Reaction::Jeer, 58.0f, 4.0f},
      {0.15f, Reaction::Murmur, 58.0f, 4.0f},
  };
  for (const Case& c : cases) {
    Show show = show_in_rig();
    show.mood = c.mood;
    show.last_reaction = c.last;
    // Sabotage is applied straight away in Rig, with no tick before it, so the meters are read
    // right after the cost is taken.
    apply(show, BotAction::sabotage(WIRES));
    EXPECT_EQ(show.standing, c.standing) << c.mood << " " << reaction_name(c.last);
    EXPECT_EQ(show.legend, c.legend);
    EXPECT_EQ(show.wrong_actions, 1u);
    EXPECT_EQ(show.stage_mood, 1);
    EXPECT_EQ(show.stage_mood_ms, 1200u);
  }
}

// The second DROP is refused because that kind was already used tonight. Sabotage 7 is accepted as
// the wrong volunteer, and its event keeps the raw byte 7. The 1200 ms tick outlasts the fluster,
// and at the end every offered flag is clear.
TEST(Sabotage, EachKindOncePerNightAndTheBearingRelaxesAfterwards) {
  Show show = show_in_rig();
  apply(show, BotAction::sabotage(DROP));
  apply(show, BotAction::sabotage(WIRES));
  apply(show, BotAction::sabotage(7));  // any other byte is the wrong volunteer
  apply(show, BotAction::sabotage(DROP));
  const auto events = tick(show, 1200);
  EXPECT_EQ(count_kind(events, EventKind::Sabotaged), 3u);
  EXPECT_EQ(events[2], make_event(EventKind::Sabotaged, 7));
  EXPECT_EQ(show.sabotage_count, 3);
  EXPECT_TRUE(show.wrong_volunteer_pending);
  EXPECT_EQ(show.stage_mood, 0) << "the fluster wore off after 1200 ms";
  for (bool offered : show.sabotage_offered) EXPECT_FALSE(offered);
}

// A dropped false bottom with 15 % or 10 % of patience left botches within the same tick. The
// warning lands between the Sabotaged event and the grade.
TEST(Sabotage, FalseBottomAtOrBelowFifteenPercentBotches) {
  for (const uint32_t percent_left : {15u, 10u}) {
    Show show = show_in_rig();
    // The total is multiplied by the percentage before the division by 100, so no patience is lost
    // to rounding first.
    show.patience_left_ms = show.patience_total_ms * percent_left / 100;
    apply(show, BotAction::sabotage(DROP));
    const auto events = tick(show, 0);
    EXPECT_EQ(show.last_grade, Grade::Botched);
    EXPECT_EQ(kinds_of(events),
              (std::vector<EventKind>{EventKind::Sabotaged, EventKind::PatienceLow,
                                      EventKind::TrickGraded, EventKind::CrowdReacted}));
  }
}

// A pending wrong volunteer turns a cleanly finished trick into an Accident. A botch by timeout
// clears the pending flag too, so the volunteer never carries into the next trick.
TEST(Sabotage, TheWrongVolunteerMakesAnAccidentOrIsForgottenByABotch) {
  Show show = show_in_rig();
  apply(show, BotAction::sabotage(VOLUNTEER));
  finish_trick(show);
  EXPECT_EQ(show.last_grade, Grade::Accident);
  EXPECT_FALSE(show.wrong_volunteer_pending);

  Show botched = show_in_rig();
  apply(botched, BotAction::sabotage(VOLUNTEER));
  tick(botched, botched.patience_left_ms);
  EXPECT_EQ(botched.last_grade, Grade::Botched);
  EXPECT_FALSE(botched.wrong_volunteer_pending);
}

// With 12 standing, the wires sabotage drops standing to nothing and closes the theatre inside
// apply. The cover line in cursor 2 is never spoken, and the tick hands out only Sabotaged and
// WeekEnded.
TEST(Sabotage, TheLastOfStandingClosesTheTheatreBeforeAnyCoverLine) {
  Show show = show_in_rig();
  show.standing = 12.0f;
  apply(show, BotAction::sabotage(WIRES));
  EXPECT_EQ(show.ending, Ending::TheatreClosed);
  EXPECT_FALSE(show.line_cursors[2].valid);
  EXPECT_EQ(kinds_of(tick(show, 0)),
            (std::vector<EventKind>{EventKind::Sabotaged, EventKind::WeekEnded}));
}

// The rows pin the boundaries. Standing below 5 is Cabbaged even with 95 legend. Legend of 90 is a
// bow even at 5 standing. Standing 75 with legend just under 90 is Shouldered. Standing 74.9 with
// no legend is Cabbaged.
TEST(Endings, ChosenFromStandingAndLegend) {
  struct Case {
    float standing;
    float legend;
    Ending ending;
    uint8_t mood;
  };
  const Case cases[] = {
      {4.9f, 95.0f, Ending::Cabbaged, 1},   {80.0f, 95.0f, Ending::TakeTheBow, 3},
      {5.0f, 90.0f, Ending::TakeTheBow, 3}, {75.0f, 89.9f, Ending::Shouldered, 2},
      {74.9f, 0.0f, Ending::Cabbaged, 1},
  };
  for (const Case& c : cases) {
    Show show = new_show(TEST_SEED, {});
    apply(show, BotAction::start());
    // Jumping straight to NightEnd of night 4 makes the next action the one that closes the week.
    show.night = 4;
    show.phase = Phase::NightEnd;
    show.standing = c.standing;
    show.legend = c.legend;
    apply(show, BotAction::next());
    EXPECT_EQ(show.ending, c.ending) << c.standing << "/" << c.legend;
    EXPECT_EQ(show.stage_mood, c.mood);
    EXPECT_EQ(show.phase, Phase::Ending);
    const auto& lines = ending_record(c.ending).lines;
    // The ending's stage text is its three record lines joined by single newlines.
    EXPECT_EQ(show.stage_text, std::string(lines[0]) + "\n" + lines[1] + "\n" + lines[2]);
  }
}

// With no ending, the record carries only version 1. At night 2, best_legend keeps the whole part
// of 36.9. Best score and weeks played keep the values given. An ending already seen is not listed
// twice, and the unlocked props cover the tiers up to that night.
TEST(WeekRecord, UnlocksUpToTheLastNightAndCapsItsCounts) {
  Show show = new_show(TEST_SEED, {});
  EXPECT_EQ(week_record(show), (SaveData{1, 0, 0, 0, {}, {}})) << "no ending: only the version";
  show.ending = Ending::TheatreClosed;
  show.night = 2;
  show.takings = 655;
  show.legend = 36.9f;
  show.progress.weeks_played = 1000000;
  show.progress.best_score = 900;
  show.progress.endings_seen = {"theatre-closed"};
  const SaveData record = week_record(show);
  EXPECT_EQ(record.weeks_played, 1000000u);
  EXPECT_EQ(record.best_score, 900);
  EXPECT_EQ(record.best_legend, 36u);
  EXPECT_EQ(record.endings_seen, std::vector<std::string>{"theatre-closed"});
  EXPECT_EQ(record.unlocked_props,
            (std::vector<std::string>{"dove", "herring", "turnip", "watch", "hat", "saw", "cards",
                                      "candle", "flowers", "cabbage", "teapot", "mirror"}));
}

}  // namespace
