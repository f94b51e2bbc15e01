// The self-test's scripted weeks and the exact form of their report.
#include "bot/self_test.h"
#include "bot/self_test_checks.h"

#include <gtest/gtest.h>

namespace {

TEST(SelfTest, NineWeeksPassAndOpenTheSummary) {
  const SelfTestOutcome outcome = run_self_test();
  ASSERT_TRUE(outcome.passed) << outcome.message;
  const std::string head =
      "nine deterministic weeks, all four endings: [Shouldered, Cabbaged, TheatreClosed, "
      "TakeTheBow, TheatreClosed, TheatreClosed, Cabbaged, Shouldered, Shouldered]\n\nPerfect: "
      "Shouldered\nnight | standing | legend | P/G/S/B/A | sabotages | standing/legend change | "
      "card\n1 | 84 | 0 | 7/0/0/0/0 | 0 | +14/0 | NightEnd\n";
  EXPECT_EQ(outcome.message.substr(0, head.size()), head);
  EXPECT_NE(outcome.message.find("\nIdle: TheatreClosed\n"), std::string::npos);
  EXPECT_NE(outcome.message.find("\n2 | 0 | 0 | 0/0/0/3/0 | 0 | -21/0 | closed mid-night\n"),
            std::string::npos);
  EXPECT_NE(outcome.message.find("\n1 | hat-tenant | Shaky | 10200 | 63.8%\n"), std::string::npos);
  EXPECT_EQ(outcome.message, run_self_test().message) << "deterministic";
}

TEST(SelfTest, AWeekThatDoesNotCountNamesWhy) {
  Show show = new_show(1887, SaveData{});
  const BotRun good = run_bot(show, BotPersona::Idle);
  ASSERT_EQ(check_week(BotPersona::Idle, show, good), std::nullopt);

  struct Case {
    BotPersona persona;
    void (*spoil)(Show&, BotRun&);
    const char* message;
  };
  const Case cases[] = {
      {BotPersona::Sloppy, [](Show&, BotRun& r) { r.error = "a meter left its range"; },
       "Sloppy: a meter left its range"},
      {BotPersona::Perfect, [](Show&, BotRun& r) { r.ending.reset(); },
       "Perfect: week did not finish"},
      {BotPersona::Saboteur, [](Show&, BotRun& r) { r.events.clear(); },
       "Saboteur: no scripted play was recorded"},
      {BotPersona::SaboteurOnce, [](Show&, BotRun& r) { r.night_rows[0].card = false; },
       "SaboteurOnce: missed the first NightEnd card"},
      {BotPersona::SaboteurOnce, [](Show&, BotRun& r) { r.night_rows[0].night_number = 2; },
       "SaboteurOnce: missed the first NightEnd card"},
      {BotPersona::Idle, [](Show& s, BotRun&) { s.night = 4; }, "Idle did not lose"},
      {BotPersona::Idle, [](Show&, BotRun& r) { r.ending = Ending::Cabbaged; },
       "Idle did not lose"},
      {BotPersona::Idle, [](Show& s, BotRun&) { s.progress.best_legend = 101; },
       "finished save failed validation"},
  };
  for (const Case& c : cases) {
    Show spoilt = show;
    BotRun run = good;
    c.spoil(spoilt, run);
    EXPECT_EQ(check_week(c.persona, spoilt, run), std::optional<std::string>(c.message));
  }
}

TEST(SelfTest, ReportRoundsHalvesAwayAndSignsChanges) {
  BotRun run;
  run.ending = Ending::Cabbaged;
  run.night_rows.push_back(
      NightRow{42.5f, 7.49f, -3, 2, 3, {1, 2, 3, 0, 1}, 2, {true, false, true}, true});
  run.night_rows.push_back(NightRow{0.0f, 0.5f, 0, 0, 4, {0, 0, 0, 0, 0}, 0, {}, false});
  run.trick_rows.push_back(TrickRow{10200, 16000, 0, 3, uint8_t(Grade::Good)});
  run.trick_rows.push_back(TrickRow{1, 3000, 27, 4, uint8_t(Grade::Accident)});
  run.trick_rows.push_back(TrickRow{50, 20000, 5, 4, uint8_t(Grade::Botched)});
  const std::string expected =
      "\nSaboteurLate: Cabbaged\n"
      "night | standing | legend | P/G/S/B/A | sabotages | standing/legend change | card\n"
      "3 | 43 | 7 | 1/2/3/0/1 | 2 | -3/+2 | NightEnd\n"
      "4 | 0 | 1 | 0/0/0/0/0 | 0 | 0/0 | closed mid-night\n"
      "\n"
      "night | trick id | grade | patience left ms | percent\n"
      "3 | hat-tenant | Good | 10200 | 63.8%\n"
      "4 | fennick-vanish | Accident | 1 | 0.0%\n"
      "4 | flame-card | Botched | 50 | 0.3%\n";
  EXPECT_EQ(week_report_section(BotPersona::SaboteurLate, run), expected);
}

}  // namespace
