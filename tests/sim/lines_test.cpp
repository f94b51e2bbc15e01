// Patter, captions and rumours: which entry comes next, and the content rules
// the tables must keep.
#include "sim/lines.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

#include "show_fixture.h"
#include "sim/content_texts.h"
#include "sim/rng.h"

namespace {

// Finds a text by a linear search of the table and gives UINT32_MAX when it is not there.
uint32_t entry_index(uint8_t table, const std::string& text) {
  for (uint32_t i = 0; i < line_table_size(table); ++i) {
    if (text == line_table_entry(table, i)) return i;
  }
  return UINT32_MAX;
}

// Sabotage cover lines are the easiest to ask for: one per kind per night.
std::string sabotage_cover(Show& show, uint8_t kind) {
  // Applying a sabotage puts its cover line in the show's stage text.
  apply(show, BotAction::sabotage(kind));
  return show.stage_text;
}

// A copy of the show's rng state, drawn alongside, predicts which entry the first line takes and
// shows how many draws each line spends.
TEST(Patter, StartsAtADrawnEntryThenRunsOnAndStartsAfreshEachNight) {
  Show show = show_in_rig(3);
  uint64_t state = show.rng_state;
  const uint32_t first_draw = splitmix_draw(state);
  const std::string first = sabotage_cover(show, 0);
  // Table 2 has 12 entries, so the first draw modulo 12 picks where the cursor starts.
  EXPECT_EQ(entry_index(2, first), first_draw % 12);
  EXPECT_EQ(show.rng_state, state) << "one draw per line";
  // The second line still spends one draw, but the cursor picks the next entry: (first_draw % 12 +
  // 1) % 12.
  splitmix_draw(state);
  const std::string second = sabotage_cover(show, 1);
  EXPECT_EQ(entry_index(2, second), (first_draw % 12 + 1) % 12);
  EXPECT_EQ(show.rng_state, state) << "the draw is taken even when the cursor decides";

  // The next night's first cover line is drawn afresh.
  show.phase = Phase::NightEnd;
  // Leaving NightEnd invalidates table 2's cursor, so the next night's first cover line is drawn
  // again.
  apply(show, BotAction::next());
  EXPECT_FALSE(show.line_cursors[2].valid);
}

// The period ends where the first line's text comes round again: "a" reappears at index 2 in
// repeats, giving 2, and at index 1 in same, giving 1.
TEST(Patter, PeriodComparesTextsSoARepeatedFirstLineShortensTheCycle) {
  const char* const distinct[] = {"a", "b", "c"};
  const char* const repeats[] = {"a", "b", "a", "c"};
  const char* const same[] = {"a", "a"};
  EXPECT_EQ(cycle_period(distinct), 3u);
  EXPECT_EQ(cycle_period(repeats), 2u);
  EXPECT_EQ(cycle_period(same), 1u);
}

// The fixed sizes of the line tables, and distinct non-empty entries in each, mean that every
// table cycles at its full length.
TEST(Content, EveryTableCyclesAtItsOwnLengthWithDistinctLines) {
  EXPECT_EQ(check_cycling_tables(), nullptr);
  const uint32_t sizes[] = {9, 12, 12, 13, 8, 8};
  for (uint8_t table = 0; table < LINE_TABLE_COUNT; ++table) {
    ASSERT_EQ(line_table_size(table), sizes[table]);
    std::set<std::string> lines;
    for (uint32_t i = 0; i < sizes[table]; ++i) lines.insert(line_table_entry(table, i));
    EXPECT_EQ(lines.size(), sizes[table]) << "line table " << int(table);
    EXPECT_FALSE(lines.count("")) << "line table " << int(table);
  }
  // Every reaction and intensity pair must hold CAPTION_LINES distinct, non-empty lines.
  for (uint8_t r = 0; r < CAPTION_REACTIONS; ++r) {
    for (uint8_t i = 0; i < CAPTION_INTENSITIES; ++i) {
      std::set<std::string> lines;
      for (uint32_t k = 0; k < CAPTION_LINES; ++k) lines.insert(caption_line(Reaction(r), i, k));
      EXPECT_EQ(lines.size(), CAPTION_LINES) << reaction_name(Reaction(r)) << " " << int(i);
      EXPECT_FALSE(lines.count("")) << reaction_name(Reaction(r)) << " " << int(i);
    }
  }
  std::set<std::string> thanks;
  for (uint32_t k = 0; k < THANKS_LINES; ++k) thanks.insert(thanks_line(k));
  EXPECT_EQ(thanks.size(), THANKS_LINES);
  EXPECT_FALSE(thanks.count(""));
  // Building a set from the rumour texts collapses any repeat, so a size equal to RUMOUR_COUNT
  // means that all of them differ.
  std::set<std::string> rumours(texts::RUMOURS.begin(), texts::RUMOURS.end());
  EXPECT_EQ(rumours.size(), RUMOUR_COUNT);
  EXPECT_FALSE(rumours.count(""));
}

// At a legend of 59.9 no caption thanks the cellar, and the k-th caption is the k-th line of its
// reaction and intensity.
TEST(Captions, RunInOrderAndThankTheCellarEveryThirdWhenTheLegendIsHigh) {
  CaptionChooser low;
  for (uint32_t k = 0; k < 9; ++k) {
    const Caption caption = next_caption(low, Reaction::Jeer, 2, 59.9f);
    EXPECT_FALSE(caption.thanks);
    EXPECT_STREQ(caption.text, caption_line(Reaction::Jeer, 2, k));
  }
  CaptionChooser high;
  uint32_t own = 0;
  for (uint32_t k = 1; k <= 9; ++k) {
    const Caption caption = next_caption(high, Reaction::Gasp, 1, 60.0f);
    EXPECT_EQ(caption.thanks, k % 3 == 0) << k;
    if (caption.thanks) {
      EXPECT_STREQ(caption.text, thanks_line(k / 3 - 1));
    } else {
      EXPECT_STREQ(caption.text, caption_line(Reaction::Gasp, 1, own++));
    }
  }
  EXPECT_EQ(high.captions_made, 9u);
  // The cursor for Gasp at intensity 1 sits at slot 1 * 3 + 1, and after six of its own captions
  // it stands at 6 % 4 = 2.
  EXPECT_EQ(high.cursors[1 * 3 + 1], 6u % 4);
  // Intensities above two speak as two.
  CaptionChooser loud;
  // Intensity 9 picks the first Laugh line of intensity 2.
  EXPECT_STREQ(next_caption(loud, Reaction::Laugh, 9, 0.0f).text,
               caption_line(Reaction::Laugh, 2, 0));
}

// The sabotage count is how many kinds are set, and the last two fields are zero.
NightTally tally(uint8_t night, std::array<uint8_t, 5> grades, std::array<bool, 3> kinds) {
  const uint8_t count = uint8_t(kinds[0] + kinds[1] + kinds[2]);
  return NightTally{night, grades, count, kinds, 0, 0};
}

// Each case expects the first rule that matches it; the same grades on nights 1 to 4 give rules 1,
// 2, 3 and 1, so the night alone can change the choice.
TEST(Rumours, TheFirstMatchingRuleChooses) {
  struct Case {
    NightTally tally;
    uint8_t rule;
  };
  const std::array<bool, 3> none{};
  const std::array<bool, 3> drop{true, false, false};
  const std::array<bool, 3> wires{false, true, false};
  const std::array<bool, 3> volunteer{false, false, true};
  const Case cases[] = {
      {tally(1, {5, 2, 0, 0, 0}, none), 1},
      {tally(2, {5, 2, 0, 0, 0}, none), 2},
      {tally(3, {5, 2, 0, 0, 0}, none), 3},
      {tally(4, {5, 2, 0, 0, 0}, none), 1},
      {tally(1, {3, 0, 0, 2, 2}, drop), 4},
      {tally(1, {6, 0, 0, 0, 1}, volunteer), 5},
      {tally(2, {6, 0, 0, 0, 1}, volunteer), 6},
      {tally(2, {5, 0, 0, 1, 0}, drop), 7},
      {tally(2, {5, 0, 0, 1, 0}, {true, true, true}), 7},
      {tally(2, {5, 0, 1, 0, 0}, {true, true, false}), 8},
      {tally(2, {6, 0, 0, 0, 0}, drop), 9},
      {tally(2, {5, 0, 1, 0, 0}, wires), 10},
      {tally(2, {0, 7, 0, 0, 0}, volunteer), 11},
      {tally(2, {1, 0, 0, 1, 1}, none), 12},
      {tally(2, {0, 0, 0, 1, 1}, none), 13},
      {tally(2, {0, 6, 0, 0, 1}, none), 14},
      {tally(2, {0, 0, 0, 3, 0}, none), 15},
      {tally(2, {3, 0, 0, 1, 0}, none), 16},
      {tally(2, {0, 5, 2, 0, 0}, none), 17},
      {tally(2, {0, 7, 0, 0, 0}, none), 18},
      {tally(2, {0, 0, 0, 0, 0}, none), 19},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(rumour_rule(c.tally), c.rule) << "expected rule " << int(c.rule);
    // Rule numbers start at 1, so rule r chooses RUMOURS[r - 1].
    EXPECT_STREQ(rumour_for(c.tally), texts::RUMOURS[c.rule - 1]);
  }
}

// The tally copies the show's grades and sabotage and takes night 1 from show_in_rig; a standing
// of 60 is expected to give a change of -10.
TEST(Rumours, TallyComesFromTheShow) {
  Show show = show_in_rig();
  show.grade_counts = {1, 2, 3, 4, 5};
  show.sabotage_count = 1;
  show.sabotage_kinds = {false, true, false};
  show.standing = 60.0f;
  tick(show, 0);
  const NightTally t = night_tally(show);
  EXPECT_EQ(t.night_number, 1);
  EXPECT_EQ(t.grade_counts, show.grade_counts);
  EXPECT_EQ(t.sabotage_count, 1);
  EXPECT_EQ(t.sabotage_kinds, show.sabotage_kinds);
  EXPECT_EQ(t.standing_change, -10);
}

}  // namespace
