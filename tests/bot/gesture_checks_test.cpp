// The gesture self-checks on the show the self-test uses, and their failure report.
#include "bot/gesture_checks.h"

#include <gtest/gtest.h>

#include "ui/gesture_state.h"

namespace {

// Seed 7 started and ticked 100 ms at a time until the first trick is rigged.
Show show_in_rig() {
  Show show = new_show(7, SaveData{});
  apply(show, BotAction::start());
  for (int i = 0; i < 399 && show.phase != Phase::Rig; ++i) tick(show, 100);
  return show;
}

TEST(GestureChecks, PassOnTheSeedSevenShowAndAgainOnTheSameHand) {
  reset_gesture_state();
  Show show = show_in_rig();
  ASSERT_EQ(show.phase, Phase::Rig);
  EXPECT_EQ(run_gesture_checks(show), std::nullopt);
  // The scripts leave the hand released, so a second run starts clean.
  EXPECT_EQ(run_gesture_checks(show), std::nullopt);
  reset_gesture_state();
}

TEST(GestureChecks, SabotageChecksUseTheFirstOfferedKindOrAreSkipped) {
  Show show = show_in_rig();
  for (const auto& offered :
       {std::array<bool, 3>{false, false, false}, std::array<bool, 3>{false, true, false},
        std::array<bool, 3>{false, false, true}}) {
    reset_gesture_state();
    show.sabotage_offered = offered;
    EXPECT_EQ(run_gesture_checks(show), std::nullopt);
  }
  reset_gesture_state();
}

TEST(GestureChecks, FailureNamesTheCheckAndListsTheActions) {
  reset_gesture_state();
  Show show = show_in_rig();
  // Off the Rig phase no press reaches a station: the pumping check is the first to notice.
  show.phase = Phase::Between;
  EXPECT_EQ(run_gesture_checks(show),
            "gestures: pumping the bellows did not start and end a hold: []");
  reset_gesture_state();
}

}  // namespace
