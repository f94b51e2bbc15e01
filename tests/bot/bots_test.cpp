// The scripted players' record, their stopping messages and their habits.
#include "bot/bots.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace {

// A fresh week brought to the Rig of its first trick (hat-tenant) by hand.
Show show_in_rig() {
  // The actions are applied straight to the show, with no pointer code involved, and the closing
  // tick is given 0 before the bot takes over.
  Show show = new_show(1887, SaveData{});
  apply(show, BotAction::start());
  apply(show, BotAction::next());
  apply(show, BotAction::next());
  tick(show, 0);
  return show;
}

// Four setups each break the run a different way, and each checks the exact error text the bot
// stops with.
TEST(BotRun, StopsWithTheMessageOfWhatWentWrong) {
  Show no_dove = show_in_rig();
  // Every shelf entry equal to 0 becomes NONE_U8, so prop 0, which the failure note calls the
  // dove, is nowhere on the shelf for the Perfect bot.
  std::replace(no_dove.shelf.begin(), no_dove.shelf.end(), uint8_t(0), NONE_U8);
  BotRun run = run_bot(no_dove, BotPersona::Perfect);
  EXPECT_EQ(run.error, "required prop 0 missing on night 1");
  EXPECT_EQ(run.frames, 10u) << "it waited its ten steps before reaching for the dove";

  Show held = show_in_rig();
  // The first step is rewritten at the cage while the hand is marked as holding; the expected
  // error is a completed prop still in hand at a bare-handed cue.
  held.steps[0] = Step{false, 0, 900, uint8_t(Station::Cage)};
  held.holding = true;
  // The tick after the edits lets the show take in the rewritten step before the bot runs.
  tick(held, 0);
  run = run_bot(held, BotPersona::Perfect);
  EXPECT_EQ(run.error, "completed prop still held before bare-handed cue on night 1");

  Show wild = show_in_rig();
  // With mood set to 2 the very first frame breaks a meter's range, so the run stops after one
  // frame with no event kept.
  wild.mood = 2.0f;
  run = run_bot(wild, BotPersona::Perfect);
  EXPECT_EQ(run.error, "a meter left its range");
  EXPECT_EQ(run.frames, 1u);
  EXPECT_TRUE(run.events.empty()) << "the breaching step is not recorded";

  Show endless = show_in_rig();
  // Both patience counters at UINT32_MAX keep the Idle bot's trick from running out, so the run
  // instead stops at BOT_STEP_BUDGET frames with no ending.
  endless.patience_left_ms = endless.patience_total_ms = UINT32_MAX;
  run = run_bot(endless, BotPersona::Idle);
  EXPECT_EQ(run.error, "scripted frame budget exhausted");
  EXPECT_EQ(run.frames, BOT_STEP_BUDGET);
  EXPECT_FALSE(run.ending);
}

TEST(BotRun, RecordsRowsForEveryGradeAndNight) {
  Show show = new_show(1887, SaveData{});
  const BotRun run = run_bot(show, BotPersona::Idle);
  ASSERT_EQ(run.night_rows.size(), 2u);
  EXPECT_TRUE(run.night_rows[0].card);
  EXPECT_EQ(run.night_rows[0].night_number, 1);
  // The Idle bot leaves all seven tricks of night 1 Botched, and that night's row records a
  // standing change of -49.
  EXPECT_EQ(run.night_rows[0].grade_counts[uint8_t(Grade::Botched)], 7);
  EXPECT_EQ(run.night_rows[0].standing_change, -49);
  EXPECT_FALSE(run.night_rows[1].card) << "the week ended inside night 2";
  EXPECT_EQ(run.night_rows[1].night_number, 2);
  EXPECT_EQ(run.night_rows[1].standing, 0.0f);
  ASSERT_EQ(run.trick_rows.size(), 10u);
  const TrickRow& first = run.trick_rows[0];
  EXPECT_EQ(first.trick, 0);
  EXPECT_EQ(first.night, 1);
  EXPECT_EQ(first.grade, uint8_t(Grade::Botched));
  EXPECT_EQ(first.patience_left_ms, 0u);
  EXPECT_EQ(first.patience_total_ms, 16000u);
  // Trick index 7 is the first of night 2, since night 1 holds indexes 0 to 6; its patience is 90
  // percent of 18000 ms, 16200.
  EXPECT_EQ(run.trick_rows[7].patience_total_ms, 18000u * 90 / 100);
  EXPECT_EQ(run.graded, 10u);
  // The TrickGraded events must agree in number with the ten trick rows and the graded count.
  EXPECT_EQ(std::count_if(run.events.begin(), run.events.end(),
                          [](uint32_t w) { return event_kind(w) == EventKind::TrickGraded; }),
            10);
}

TEST(BotRun, SaboteurEveryTrickPlaysTheKindsInOrderOnTheFirstThreeTricks) {
  Show show = new_show(1887, SaveData{});
  const BotRun run = run_bot(show, BotPersona::SaboteurEveryTrick);
  // (night, tricks announced that night) at every sabotage, in order.
  std::vector<std::pair<int, int>> when;
  std::vector<uint8_t> kinds;
  int night = 0;
  int announced = 0;
  for (uint32_t w : run.events) {
    // A NightBegan event resets the announced count; its first byte is taken as the night number.
    if (event_kind(w) == EventKind::NightBegan) night = event_byte1(w), announced = 0;
    if (event_kind(w) == EventKind::TrickAnnounced) ++announced;
    if (event_kind(w) == EventKind::Sabotaged) {
      when.emplace_back(night, announced);
      kinds.push_back(event_byte1(w));
    }
  }
  // The kinds cycle 0, 1, 2 over the first three tricks of each night; night 2 only reaches its
  // second trick before the week ends.
  const std::vector<std::pair<int, int>> expected_when = {{1, 1}, {1, 2}, {1, 3}, {2, 1}, {2, 2}};
  EXPECT_EQ(when, expected_when);
  EXPECT_EQ(kinds, (std::vector<uint8_t>{0, 1, 2, 0, 1}));
}

// Each persona runs twice on fresh seed-31 shows; events, frame counts and stage text must match
// exactly.
TEST(BotRun, TheSameShowAndPersonaGiveTheSameRecord) {
  for (uint8_t p = 0; p < PERSONA_COUNT; ++p) {
    Show a = new_show(31, SaveData{});
    Show b = new_show(31, SaveData{});
    const BotRun ra = run_bot(a, BotPersona(p));
    const BotRun rb = run_bot(b, BotPersona(p));
    EXPECT_EQ(ra.events, rb.events) << persona_name(BotPersona(p));
    EXPECT_EQ(ra.frames, rb.frames);
    EXPECT_EQ(a.stage_text, b.stage_text);
  }
}

}  // namespace
