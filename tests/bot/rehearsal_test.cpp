// The rehearsal leaves the show on the screen its mode word asks for.
#include "bot/rehearsal.h"

#include <gtest/gtest.h>

namespace {

TEST(Rehearsal, NightEndStopsOnTheFirstCardAfterSevenCleanTricks) {
  Show show = new_show(1887, SaveData{});
  rehearse(show, "nightend");
  EXPECT_EQ(show.phase, Phase::NightEnd);
  EXPECT_EQ(show.night, 1);
  EXPECT_EQ(show.tricks_done, 7);
  EXPECT_EQ(show.sabotage_count, 0);
  // Only the Perfect and Good counts are summed, so any mix of the two passes as long as none of
  // the seven tricks graded lower.
  EXPECT_EQ(show.grade_counts[uint8_t(Grade::Perfect)] + show.grade_counts[uint8_t(Grade::Good)],
            7);
}

TEST(Rehearsal, AnyOtherWordSabotagesUntilTheLegendIsHigh) {
  // Each word gets a fresh seed-1887 show, and the word is streamed with every failing check to
  // tell the two runs apart.
  for (const char* word : {"fast", ""}) {
    Show show = new_show(1887, SaveData{});
    rehearse(show, word);
    EXPECT_EQ(show.phase, Phase::Between) << word;
    EXPECT_GE(show.legend, 60.0f) << word;
    // The night's first trick took all three sabotages and stopped the rehearsal.
    EXPECT_EQ(show.tricks_done, 1) << word;
    EXPECT_EQ(show.sabotage_count, 3) << word;
  }
}

TEST(Rehearsal, BotWordsPlayTheWholeWeek) {
  // Each bot word ends the week with the same ending the persona table gives that persona for seed
  // 1887.
  const std::pair<const char*, Ending> modes[] = {{"perfect", Ending::Shouldered},
                                                  {"sloppy", Ending::Cabbaged},
                                                  {"idle", Ending::TheatreClosed},
                                                  {"saboteur", Ending::TakeTheBow}};
  for (const auto& [word, ending] : modes) {
    Show show = new_show(1887, SaveData{});
    rehearse(show, word);
    EXPECT_EQ(show.phase, Phase::Ending) << word;
    EXPECT_EQ(show.ending, ending) << word;
  }
}

}  // namespace
