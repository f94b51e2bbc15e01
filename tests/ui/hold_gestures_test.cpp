// Hold gestures: each station's motion, the two thresholds, stillness on wall-clock
// time, plain clicks, the bare-handed DropHeld and the sabotage hold.
#include "ui/hold_gestures.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "script.h"

namespace {

using ::testing::Contains;
using ::testing::ElementsAre;
using ::testing::IsEmpty;
using ::testing::Not;

class HoldTest : public ::testing::Test {
 protected:
  void SetUp() override { reset_gesture_state(); }
  Show show = rig_show();
  Script hand{show, {}};
};

// Press at (x, y), then move by (dx, dy) every frame, flipping direction every
// `turn` frames (0: never), for `frames` frames.
std::vector<BotAction> work(Script& hand, float x, float y, float dx, float dy, int frames,
                            int turn) {
  std::vector<BotAction> produced = hand.frames({up(x, y), down(x, y)});
  for (int f = 0; f < frames; ++f) {
    if (turn > 0 && f > 0 && f % turn == 0) {
      dx = -dx;
      dy = -dy;
    }
    x += dx;
    y += dy;
    const auto one = hand.frame(down(x, y));
    produced.insert(produced.end(), one.begin(), one.end());
  }
  return produced;
}

TEST_F(HoldTest, EachStationHoldsOnlyForItsOwnMotion) {
  struct Case {
    Station station;
    float x, y, dx, dy;
    int turn;
    bool holds;
  };
  const Case cases[] = {
      {Station::Ropes, 343, 290, 0, 6, 0, true},
      {Station::Ropes, 310, 300, 3, 0, 8, false},  // sideways on the rope
      {Station::TrapdoorLeft, 400, 300, 4, 0, 0, true},
      {Station::TrapdoorLeft, 400, 300, 0, 4, 0, false},   // pushed down, not right
      {Station::TrapdoorLeft, 500, 300, -4, 0, 0, false},  // dragged left
      {Station::TrapdoorRight, 640, 300, 4, 0, 0, true},
      {Station::Bellows, 570, 360, 0, 4, 4, true},
      {Station::Bellows, 530, 360, 4, 0, 4, false},  // pumped sideways
      {Station::Cage, 790, 380, 6, 0, 2, true},
      {Station::Cage, 790, 380, 0, 6, 2, false},  // shaken up and down
      {Station::Trolley, 320, 500, 8, 0, 0, true},
      {Station::Trolley, 320, 500, 4, 0, 0, false},  // 80 px is not far enough
  };
  for (const Case& c : cases) {
    reset_gesture_state();
    const auto produced = work(hand, c.x, c.y, c.dx, c.dy, 20, c.turn);
    const BotAction engaged = BotAction::hold_station(uint8_t(c.station), true);
    EXPECT_EQ(std::count(produced.begin(), produced.end(), engaged), c.holds ? 1 : 0)
        << station_name(c.station) << " moved by " << c.dx << ", " << c.dy;
    hand.frame(up(c.x, c.y));
  }
}

TEST_F(HoldTest, RopeEngagesPast82AndAHalfPixelsAndKeepsHoldingDownTo67) {
  // 80 px at 4 px a frame, then single pixels: still moving, so only the value decides.
  ASSERT_THAT(hand.haul_rope(20), IsEmpty());
  EXPECT_THAT(hand.frame(down(343, 371)), IsEmpty());
  EXPECT_THAT(hand.frame(down(343, 372)), IsEmpty());
  EXPECT_THAT(hand.frame(down(343, 373)), ElementsAre(BotAction::hold_station(ROPES, true)));

  // Drift back up, still moving: holds at 67 px below the press, lets go at 66.
  for (float y = 369; y >= 358; y -= 4) ASSERT_THAT(hand.frame(down(343, y)), IsEmpty());
  EXPECT_THAT(hand.frame(down(343, 357)), IsEmpty());
  EXPECT_THAT(hand.frame(down(343, 356)), ElementsAre(BotAction::hold_station(ROPES, false)));
  EXPECT_EQ(gesture_state().hint_station, ROPES);
}

TEST_F(HoldTest, StoppedPullLetsGoAfterAQuarterSecondOfWallClock) {
  struct Case {
    const char* what;
    float pull_dt;  // frame time while hauling
    int pull_frames;
    float pixels;    // per frame while hauling
    float still_dt;  // frame time once the hand stops
    int let_go_frame;
  };
  const Case cases[] = {
      {"60 fps", 1.0f / 60, 30, 4, 1.0f / 60, 15},
      {"30 fps", 1.0f / 30, 15, 8, 1.0f / 30, 8},
      // The stalled frames count 0.1 s for smoothing but 0.2 s on the stillness clock.
      {"5 fps stall after a 60 fps pull", 1.0f / 60, 30, 4, 0.2f, 2},
  };
  for (const Case& c : cases) {
    reset_gesture_state();
    set_frame_time(c.pull_dt);
    std::vector<BotAction> produced = hand.frames({up(343, 290), down(343, 290)});
    for (int k = 1; k <= c.pull_frames; ++k) {
      const auto one = hand.frame(down(343, 290 + c.pixels * float(k)));
      produced.insert(produced.end(), one.begin(), one.end());
    }
    ASSERT_THAT(produced, Contains(BotAction::hold_station(ROPES, true))) << c.what;
    set_frame_time(c.still_dt);
    const float bottom = 290 + c.pixels * float(c.pull_frames);
    int let_go = 0;
    for (int f = 1; f <= 60 && let_go == 0; ++f) {
      if (!hand.frame(down(343, bottom)).empty()) let_go = f;
    }
    EXPECT_EQ(let_go, c.let_go_frame) << c.what;

    // Moving again without letting go of the button resumes the hold.
    set_frame_time(1.0f / 60);
    EXPECT_THAT(hand.frames({down(343, bottom - 4), down(343, bottom)}),
                ElementsAre(BotAction::hold_station(ROPES, true)))
        << c.what;
    hand.frame(up(343, bottom));
  }
}

TEST_F(HoldTest, PlainClickIsUseStationOnlyForAPressThatBarelyMovedAndNeverHeld) {
  const uint8_t trapdoor = uint8_t(Station::TrapdoorLeft);
  struct Case {
    const char* what;
    std::vector<InputFrame> press;
    std::vector<BotAction> expected;
  };
  const Case cases[] = {
      {"click", {down(450, 300), up(450, 300)}, {BotAction::use_station(trapdoor)}},
      {"wobble of 7 px",
       {down(450, 300), down(453, 300), down(453, 304), up(453, 304)},
       {BotAction::use_station(trapdoor)}},
      {"press moved 8 px", {down(450, 300), down(458, 300), up(458, 300)}, {}},
      // Dragged left, then back: 16 px of travel but the value never rose.
      {"drag away and back", {down(450, 300), down(442, 300), down(450, 300), up(450, 300)}, {}},
  };
  for (const Case& c : cases) {
    reset_gesture_state();
    hand.frame(up(450, 300));
    std::vector<BotAction> produced;
    for (const InputFrame& input : c.press) {
      const auto one = hand.frame(input);
      produced.insert(produced.end(), one.begin(), one.end());
    }
    EXPECT_EQ(produced, c.expected) << c.what;
  }

  // A press that held once never ends in UseStation, even after it let go.
  reset_gesture_state();
  std::vector<BotAction> produced = hand.haul_rope(30);
  for (int f = 0; f < 20; ++f) hand.frame(down(343, 410));
  const auto released = hand.frame(up(343, 410));
  EXPECT_THAT(released, IsEmpty());
  EXPECT_THAT(hand.actions, Not(Contains(BotAction::use_station(ROPES))));

  // The same for a press short enough to be a click: a trapdoor still open from the
  // last press holds after 7 px, lets go when the hand stops, and is released.
  reset_gesture_state();
  ASSERT_THAT(work(hand, 400, 300, 4, 0, 20, 0), Contains(BotAction::hold_station(trapdoor, true)));
  hand.frame(up(480, 300));
  const auto short_press = hand.frames({down(480, 300), down(487, 300)});
  ASSERT_THAT(short_press, ElementsAre(BotAction::hold_station(trapdoor, true)));
  for (int f = 0; f < 20; ++f) hand.frame(down(487, 300));
  ASSERT_FALSE(gesture_state().station_pressed[trapdoor]);
  EXPECT_THAT(hand.frame(up(487, 300)), IsEmpty());
}

TEST_F(HoldTest, PropInHandIsDroppedBeforeABareHandedHold) {
  struct Case {
    const char* what;
    bool holding;
    std::vector<StepView> steps;
    bool drops;
  };
  StepView bare_rope;
  bare_rope.station = ROPES;
  StepView rope_with_prop = bare_rope;
  rope_with_prop.needs_prop = true;
  StepView bare_cage;
  bare_cage.station = uint8_t(Station::Cage);
  StepView done_cage = bare_cage;
  done_cage.done = true;
  const Case cases[] = {
      {"bare-handed rope step, prop in hand", true, {bare_rope}, true},
      {"after a done step", true, {done_cage, bare_rope}, true},
      {"nothing in hand", false, {bare_rope}, false},
      {"the step needs the prop", true, {rope_with_prop}, false},
      {"the step is at the cage", true, {bare_cage, bare_rope}, false},
      {"no steps", true, {}, false},
  };
  for (const Case& c : cases) {
    reset_gesture_state();
    show.holding = c.holding;
    show.step_count = uint8_t(c.steps.size());
    for (std::size_t i = 0; i < c.steps.size(); ++i) show.step_view[i] = c.steps[i];
    const auto produced = hand.haul_rope(30);
    std::vector<BotAction> expected = {BotAction::hold_station(ROPES, true)};
    if (c.drops) expected.insert(expected.begin(), BotAction::drop_held());
    EXPECT_EQ(produced, expected) << c.what;
    hand.frame(up(343, 410));
  }
}

TEST_F(HoldTest, TrapdoorContinuesFromTheValueItHadAtThePress) {
  const uint8_t trapdoor = uint8_t(Station::TrapdoorLeft);
  // 40 px right: 0.57, not enough; released, then it decays for two frames.
  ASSERT_THAT(work(hand, 400, 300, 4, 0, 10, 0), IsEmpty());
  hand.frame(up(440, 300));
  EXPECT_GT(gesture_state().station_value[trapdoor], 0.3f);

  // 28 px more would be 0.4 from rest; on top of what is left it holds.
  EXPECT_THAT(work(hand, 440, 300, 4, 0, 7, 0),
              ElementsAre(BotAction::hold_station(trapdoor, true)));
  hand.frame(up(468, 300));

  // Left alone, the value settles to exactly zero.
  for (int f = 0; f < 40; ++f) hand.frame(up(468, 300));
  EXPECT_EQ(gesture_state().station_value[trapdoor], 0.0f);
}

TEST_F(HoldTest, SabotageAtFiveFramesASecondTakesFiveFrames) {
  set_frame_time(0.2f);
  hand.frame(up(904, 371));
  for (int f = 1; f <= 4; ++f) {
    EXPECT_THAT(hand.frame(down(904, 371)), IsEmpty()) << "frame " << f;
    EXPECT_TRUE(gesture_state().progress_shown);
    EXPECT_FLOAT_EQ(gesture_state().progress_value, 0.1f * float(f) / SABOTAGE_HOLD_SECONDS);
  }
  EXPECT_THAT(hand.frame(down(904, 371)), ElementsAre(BotAction::sabotage(0)));
  EXPECT_FALSE(gesture_state().progress_shown);
  EXPECT_THAT(hand.frames({down(904, 371), down(904, 371), up(904, 371)}), IsEmpty());
}

TEST_F(HoldTest, SabotageHoldSlidingOffTheHotspotEndsWithNothing) {
  hand.frames({up(904, 371), down(904, 371), down(904, 380)});
  EXPECT_TRUE(gesture_state().progress_shown);
  EXPECT_THAT(hand.frame(down(904, 406)), IsEmpty());  // just below hotspot 0
  EXPECT_FALSE(gesture_state().progress_shown);
  EXPECT_EQ(gesture_state().mode, GestureMode::None);
  for (int f = 0; f < 40; ++f) EXPECT_THAT(hand.frame(down(904, 371)), IsEmpty());
}

TEST(FrameTime, ClampedForSmoothingAndOnlyFlooredForTheWallClock) {
  struct Case {
    float seconds, dt, raw;
  };
  const Case cases[] = {
      {1.0f / 60, 1.0f / 60, 1.0f / 60},
      {0.5f, 0.1f, 0.5f},
      {0.001f, 1.0f / 240, 0.001f},
      {-1.0f, 1.0f / 240, 0.0f},
      {std::numeric_limits<float>::quiet_NaN(), 1.0f / 240, 0.0f},
  };
  for (const Case& c : cases) {
    set_frame_time(c.seconds);
    EXPECT_EQ(gesture_state().frame_dt, c.dt) << c.seconds;
    EXPECT_EQ(gesture_state().frame_dt_raw, c.raw) << c.seconds;
  }
  reset_gesture_state();
}

}  // namespace
