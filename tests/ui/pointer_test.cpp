// read_pointer: cancels, the window edge, clicks by phase and hotspot, focus loss.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "script.h"
#include "ui/hotspots.h"

namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

// Each Script frame hands read_pointer the fixture's own show, so a test that edits show.phase or
// show.sabotage_offered changes what the next frame reads.
class PointerTest : public ::testing::Test {
 protected:
  // Gesture state is read through free functions, not the fixture, so it outlives a test unless
  // cleared here.
  void SetUp() override { reset_gesture_state(); }
  Show show = rig_show();
  // Declared after show because it binds a reference to it.
  Script hand{show, {}};
};

// haul_rope(30) ends the press at y = 290 + 4 × 30 = 410, so the Escape frame stays where the hold
// left off. The expected order is the station release first, then the drop. This separates Escape
// from the edge and phase cases further down, which give the release alone.
TEST_F(PointerTest, EscapeDuringRopeHoldLetsGoThenIgnoresTheHeldButton) {
  ASSERT_THAT(hand.haul_rope(30), ::testing::Contains(BotAction::hold_station(ROPES, true)));

  InputFrame escape = down(343, 410);
  escape.escape = true;
  EXPECT_THAT(hand.frame(escape),
              ElementsAre(BotAction::hold_station(ROPES, false), BotAction::drop_held()));

  // Still holding the old press: working the rope does nothing until it is let go.
  EXPECT_THAT(hand.frames({down(343, 380), down(343, 420), down(343, 380), down(343, 420)}),
              IsEmpty());
  EXPECT_EQ(gesture_state().mode, GestureMode::None);
  EXPECT_FALSE(gesture_state().down);

  // A fresh press after letting go works again: a plain click uses the station.
  EXPECT_THAT(hand.frames({up(343, 300), down(343, 300), up(343, 300)}),
              ElementsAre(BotAction::use_station(ROPES)));
}

// Cancelling with the right button fires when it is pressed, not for every frame it stays down.
// Twenty held frames give one drop, and only a release followed by a new press gives another.
TEST_F(PointerTest, RightButtonHeldCancelsOnceAndAgainOnlyWhenPressedAgain) {
  InputFrame right = up(100, 100);
  right.right = true;
  std::vector<BotAction> produced;
  for (int i = 0; i < 20; ++i) {
    const auto one = hand.frame(right);
    produced.insert(produced.end(), one.begin(), one.end());
  }
  EXPECT_THAT(produced, ElementsAre(BotAction::drop_held()));

  EXPECT_THAT(hand.frame(up(100, 100)), IsEmpty());
  EXPECT_THAT(hand.frame(right), ElementsAre(BotAction::drop_held()));
}

TEST_F(PointerTest, CancelDropsHeldInEveryPhase) {
  // The streamed phase name tells which pass of the loop failed.
  for (const Phase phase : {Phase::Title, Phase::NightCard, Phase::Result, Phase::Ending}) {
    show.phase = phase;
    InputFrame escape = up(480, 270);
    escape.escape = true;
    EXPECT_THAT(hand.frame(escape), ElementsAre(BotAction::drop_held())) << phase_name(phase);
  }
}

// rig_show fills every slot except 5. Slot 11's last pixel sits at (291, 527), and x = 292 is
// already outside, as HitTestsAreHalfOpen shows. x = 78 lies between slot columns.
TEST_F(PointerTest, ShelfClicks) {
  struct Case {
    const char* what;
    float x, y;
    std::vector<BotAction> expected;
    GestureMode mode;
  };
  const Case cases[] = {
      {"filled slot 0", 40, 300, {BotAction::pick_slot(0)}, GestureMode::ShelfDrag},
      {"filled slot 11, last pixel", 291, 527, {BotAction::pick_slot(11)}, GestureMode::ShelfDrag},
      {"empty slot 5", 100, 400, {}, GestureMode::None},
      {"gap between columns", 78, 300, {}, GestureMode::None},
  };
  for (const Case& c : cases) {
    reset_gesture_state();
    // The up frame comes first, so the down frame is read as a fresh press.
    EXPECT_EQ(hand.frames({up(c.x, c.y), down(c.x, c.y)}), c.expected) << c.what;
    EXPECT_EQ(gesture_state().mode, c.mode) << c.what;
    // Releasing after a pick emits nothing by itself. A drop only happens through a drag, tested
    // below.
    EXPECT_THAT(hand.frame(up(c.x, c.y)), IsEmpty()) << c.what;
  }
}

// Every case presses filled slot 0 at (40, 300), so its pick_slot(0) is checked and stripped
// before comparing what follows.
TEST_F(PointerTest, ShelfDragUsesTheStationItIsReleasedOver) {
  struct Case {
    const char* what;
    std::vector<InputFrame> drag;
    std::vector<BotAction> expected;
  };
  const Case cases[] = {
      {"long drag onto the cage",
       {down(40, 300), down(52, 300), down(64, 300), down(790, 400), up(790, 400)},
       {BotAction::use_station(uint8_t(Station::Cage))}},
      // Only 12 px travelled: the 700 px jump counts 12 at most, and nothing else moved.
      {"one jump onto the cage", {down(40, 300), down(790, 300), up(790, 300)}, {}},
      {"long drag released over no station",
       {down(40, 300), down(52, 300), down(64, 300), down(76, 300), up(76, 300)},
       {}},
  };
  for (const Case& c : cases) {
    reset_gesture_state();
    hand.frame(up(40, 300));
    std::vector<BotAction> produced;
    for (const InputFrame& input : c.drag) {
      const auto one = hand.frame(input);
      produced.insert(produced.end(), one.begin(), one.end());
    }
    ASSERT_FALSE(produced.empty()) << c.what;
    EXPECT_EQ(produced.front(), BotAction::pick_slot(0)) << c.what;
    produced.erase(produced.begin());
    EXPECT_EQ(produced, c.expected) << c.what;
    // However the release ends, the shelf drag is over afterwards.
    EXPECT_EQ(gesture_state().mode, GestureMode::None) << c.what;
  }
}

// sabotage_offered[1] is false in rig_show, so pressing its hotspot neither starts a hold nor
// shows progress.
TEST_F(PointerTest, SabotageHotspotCountsOnlyWhenOffered) {
  // ShowWires is not offered: its hotspot is no hit, and nothing lies under it.
  EXPECT_THAT(hand.frames({up(904, 300), down(904, 300)}), IsEmpty());
  EXPECT_EQ(gesture_state().mode, GestureMode::None);
  EXPECT_FALSE(gesture_state().progress_shown);
  hand.frame(up(904, 300));

  show.sabotage_offered[1] = true;
  // Offering it makes the same spot live. The press only starts SabotageHold with progress for
  // item 1 and emits nothing yet.
  EXPECT_THAT(hand.frame(down(904, 300)), IsEmpty());
  EXPECT_EQ(gesture_state().mode, GestureMode::SabotageHold);
  EXPECT_TRUE(gesture_state().progress_shown);
  EXPECT_EQ(gesture_state().progress_item, 1u);
}

TEST_F(PointerTest, ClicksByPhase) {
  struct Case {
    Phase phase;
    float x, y;
    std::vector<BotAction> expected;
  };
  // (330, 222) is inside the Start line and (630, 240) is just past its right end. read_pointer
  // leaves the Credits line to title_menu.
  const Case cases[] = {
      {Phase::Title, 330, 222, {BotAction::start()}},
      {Phase::Title, 630, 240, {}},                   // right edge of the Start line is outside
      {Phase::Title, 480, 280, {}},                   // the Credits line is the shell's
      {Phase::NightCard, 0, 0, {BotAction::next()}},  // the very edge still counts
      {Phase::NightCard, 959, 539, {BotAction::next()}},
      {Phase::NightEnd, 480, 390, {BotAction::next()}},
      {Phase::NightEnd, 480, 420, {}},
      {Phase::Ending, 480, 500, {BotAction::next()}},
      {Phase::Announce, 40, 300, {}},
      {Phase::Between, 343, 300, {}},
  };
  for (const Case& c : cases) {
    reset_gesture_state();
    show.phase = c.phase;
    hand.frame(up(c.x, c.y));
    EXPECT_EQ(hand.frame(down(c.x, c.y)), c.expected)
        << phase_name(c.phase) << " at " << c.x << ", " << c.y;
    // A phase click emits its action on the press frame and leaves no gesture held.
    EXPECT_EQ(gesture_state().mode, GestureMode::None);
  }
}

// Unlike Escape, the pointer reaching the window edge or the phase leaving Rig only releases the
// station, with no drop_held, and clears active_station.
TEST_F(PointerTest, HoldEndsWithoutDropHeldWhenThePointerLeavesOrThePhaseChanges) {
  struct Case {
    const char* what;
    InputFrame frame;
    Phase phase;
  };
  const Case cases[] = {
      {"pointer on the bottom edge", down(343, 539), Phase::Rig},
      {"pointer on the left edge", down(0, 410), Phase::Rig},
      {"trick graded mid-hold", down(343, 414), Phase::Result},
  };
  for (const Case& c : cases) {
    reset_gesture_state();
    show.phase = Phase::Rig;
    ASSERT_THAT(hand.haul_rope(30), ::testing::Contains(BotAction::hold_station(ROPES, true)));
    // Switching phase after the haul makes the next frame see Result while the rope is still held.
    show.phase = c.phase;
    EXPECT_THAT(hand.frame(c.frame), ElementsAre(BotAction::hold_station(ROPES, false))) << c.what;
    EXPECT_EQ(gesture_state().mode, GestureMode::None) << c.what;
    EXPECT_EQ(gesture_state().active_station, NONE_U8) << c.what;
  }
}

TEST_F(PointerTest, FocusLossLetsGoAndBlocksTheButtonUntilReleased) {
  ASSERT_THAT(hand.haul_rope(30), ::testing::Contains(BotAction::hold_station(ROPES, true)));
  // drop_gestures hands back the single release a held station needs. A second call has nothing
  // left to release and gives nullopt.
  EXPECT_EQ(drop_gestures(), BotAction::hold_station(ROPES, false));
  EXPECT_FALSE(gesture_state().station_pressed[ROPES]);
  EXPECT_EQ(drop_gestures(), std::nullopt);

  // Coming back with the button still down resumes nothing.
  EXPECT_THAT(hand.frames({down(343, 400), down(343, 412), down(343, 400)}), IsEmpty());
  EXPECT_FALSE(gesture_state().down);
  // After a real release, a fresh press enters Station mode but emits nothing. The earlier test
  // shows use_station comes on release.
  EXPECT_THAT(hand.frames({up(343, 400), down(343, 400)}), IsEmpty());
  EXPECT_EQ(gesture_state().mode, GestureMode::Station);
}

TEST_F(PointerTest, PointerIsStoredAndNonsenseCoordinatesLandOnTheEdge) {
  hand.frame(up(123.5f, 45.25f));
  EXPECT_EQ(gesture_state().pointer_x, 123.5f);
  EXPECT_EQ(gesture_state().pointer_y, 45.25f);

  ASSERT_THAT(hand.haul_rope(30), ::testing::Contains(BotAction::hold_station(ROPES, true)));
  // A NaN x is stored as 0, the left edge, so the hold ends just as in the edge cases, and no
  // station value picks up the NaN.
  EXPECT_THAT(hand.frame(down(std::numeric_limits<float>::quiet_NaN(), 400)),
              ElementsAre(BotAction::hold_station(ROPES, false)));
  EXPECT_EQ(gesture_state().pointer_x, 0.0f);
  for (float v : gesture_state().station_value) EXPECT_FALSE(std::isnan(v));
}

// Lower bounds are inclusive and upper bounds exclusive: x = 75.9 is still slot 0 and 76 is not; x
// = 305.9 misses the ropes and 306 hits them; y = 327 misses the bellows and 328 hits them.
TEST(Hotspots, HitTestsAreHalfOpen) {
  EXPECT_EQ(shelf_slot_at(10, 272), 0);
  EXPECT_EQ(shelf_slot_at(75.9f, 351.9f), 0);
  EXPECT_EQ(shelf_slot_at(76, 300), std::nullopt);
  EXPECT_EQ(shelf_slot_at(154, 360), 6);
  EXPECT_EQ(shelf_slot_at(226, 448), 11);
  EXPECT_EQ(shelf_slot_at(292, 448), std::nullopt);
  EXPECT_EQ(station_at(305.9f, 300), std::nullopt);
  EXPECT_EQ(station_at(306, 300), Station::Ropes);
  EXPECT_EQ(station_at(600, 328), Station::Bellows);
  EXPECT_EQ(station_at(600, 327), std::nullopt);
  EXPECT_EQ(station_at(745, 535), Station::Trolley);
  EXPECT_EQ(station_at(843, 467), Station::Cage);
}

}  // namespace
