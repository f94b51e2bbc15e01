// The frame loop's rules without a window: step length, the frame's period,
// the pointer through the picture's scale and place, focus loss, the title
// menu's quit, and what a finished week does to the save and the next show.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "main/frame_loop.h"
#include "save/save.h"
#include "sfx/recording_engine.h"
#include "ui/gesture_state.h"

namespace {

using namespace std::chrono_literals;

TEST(StepLength, WholeMillisecondsCappedAtOneHundred) {
  EXPECT_EQ(step_length_ms(250ms), 100u);
  EXPECT_EQ(step_length_ms(16'900us), 16u);
  EXPECT_EQ(step_length_ms(100'999us), 100u);
  EXPECT_EQ(step_length_ms(0ns), 0u);
}

// Only a title left alone for five seconds rests at thirty frames a second.
TEST(FramePeriod, TheUntouchedTitleRestsAndEverythingElseRunsAtSixty) {
  constexpr auto sixtieth = 16'666'668ns;
  EXPECT_EQ(frame_period(Phase::Title, 0ns), sixtieth);
  EXPECT_EQ(frame_period(Phase::Title, 4'999ms), sixtieth);
  EXPECT_EQ(frame_period(Phase::Title, 5s), 2 * sixtieth);
  for (const Phase phase : {Phase::NightCard, Phase::Rig, Phase::Between, Phase::Ending}) {
    EXPECT_EQ(frame_period(phase, 60s), sixtieth) << phase_name(phase);
  }
}

TEST(CanvasPointer, EveryWindowPixelOfABlockIsItsCanvasPixel) {
  struct Case {
    Placement placement;
    int32_t x, y;
    float canvas_x, canvas_y;
  };
  const Case cases[] = {
      {{1, 0, 0}, 480, 239, 480, 239},
      {{2, 0, 0}, 2 * 480 + 1, 2 * 239 + 1, 480, 239},
      {{2, 0, 0}, 2 * 480, 2 * 239, 480, 239},
      {{3, 0, 0}, 3 * 480 + 2, 3 * 239 + 2, 480, 239},
      {{3, 0, 0}, 3 * 480 + 3, 3 * 239, 481, 239},
      {{2, 0, 0}, 1919, 1079, 959, 539},  // the last pixel of the window is the canvas's
      // Outside the window the pointer sits on an edge.
      {{1, 0, 0}, -40, 600, 0, 539},
      {{2, 0, 0}, 2400, -1, 959, 0},
      {{3, 0, 0}, -1, 5000, 0, 539},
      {{2, 0, 0}, 1920, 1080, 959, 539},
      // A picture centred in a larger window: measured from its corner...
      {{2, 90, 60}, 90, 60, 0, 0},
      {{2, 90, 60}, 90 + 2 * 480 + 1, 60 + 2 * 239, 480, 239},
      {{1, 270, 180}, 270 + 959, 180 + 539, 959, 539},
      // ...and over the bars it sits on the nearest edge.
      {{2, 90, 60}, 89, 59, 0, 0},
      {{2, 90, 60}, 2009, 600, 959, 270},
      {{1, 270, 180}, 1500, 0, 959, 0},
  };
  for (const Case& c : cases) {
    const PointF at = canvas_pointer(c.x, c.y, c.placement);
    EXPECT_EQ(at.x, c.canvas_x) << "scale " << int(c.placement.scale) << " at " << c.x << ", "
                                << c.y;
    EXPECT_EQ(at.y, c.canvas_y) << "scale " << int(c.placement.scale) << " at " << c.x << ", "
                                << c.y;
  }
}

struct FrameLoopTest : ::testing::Test {
  std::filesystem::path appdata;
  std::unique_ptr<GameSession> session = std::make_unique<GameSession>();
  uint64_t now = 0;

  void SetUp() override {
    reset_gesture_state();
    appdata = std::filesystem::temp_directory_path() /
              ("gantrybell-loop-" + std::to_string(::getpid()) + "-" +
               ::testing::UnitTest::GetInstance()->current_test_info()->name());
    std::filesystem::remove_all(appdata);
    std::filesystem::create_directories(appdata);
    ::setenv("APPDATA", appdata.c_str(), 1);
    session->args = {"gantrybell", "--seed", "42"};
    session->canvas = make_canvas();
    replace_show(*session);
  }
  void TearDown() override {
    ::unsetenv("APPDATA");
    std::filesystem::remove_all(appdata);
  }

  FrameEnd frame(FrameInput input = {}) {
    if (input.since_previous == 0ns) input.since_previous = 16ms;
    now += 16;
    return step_frame(*session, input, now);
  }
  static FrameInput key_space() {
    FrameInput input;
    input.keys.space = true;
    return input;
  }
  // The last night's end card of a week about to finish.
  void to_last_night_end() {
    Show& show = session->show;
    show.phase = Phase::NightEnd;
    show.night = 4;
    session->previous_phase = Phase::NightEnd;
  }
};

TEST_F(FrameLoopTest, FinishedWeekIsSavedAndTheNextWeekStartsFromIt) {
  to_last_night_end();
  frame(key_space());  // Next: the ending is chosen, WeekEnded
  ASSERT_EQ(session->show.phase, Phase::Ending);
  EXPECT_EQ(session->progress.weeks_played, 1u);
  EXPECT_EQ(session->menu.weeks_worked, 1u);
  EXPECT_EQ(load(), session->progress);

  frame(key_space());  // Next: back to the title, and a fresh show from the saved record
  EXPECT_EQ(session->show.phase, Phase::Title);
  EXPECT_EQ(session->show.progress, session->progress);
  EXPECT_EQ(session->show.rng_state, new_show(42, session->progress).rng_state);
  EXPECT_EQ(session->show.stage_text, new_show(42, session->progress).stage_text);
}

TEST_F(FrameLoopTest, UnwritableSaveKeepsTheOldRecordAndSaysSo) {
  ::setenv("APPDATA", "relative/folder", 1);
  to_last_night_end();
  frame(key_space());
  EXPECT_EQ(session->show.phase, Phase::Ending);
  EXPECT_EQ(session->progress, SaveData{});
  EXPECT_EQ(session->menu.status_message, "This week could not be saved.");

  frame(key_space());  // to the title
  frame(key_space());  // Start clears the message
  EXPECT_EQ(session->show.phase, Phase::NightCard);
  EXPECT_EQ(session->menu.status_message, "");
}

TEST_F(FrameLoopTest, EscapeOnTheTitleQuitsWithoutTouchingTheShow) {
  FrameInput input = key_space();
  input.keys.escape = true;
  EXPECT_EQ(frame(input), FrameEnd::Quit);
  EXPECT_EQ(session->show.phase, Phase::Title);
}

TEST_F(FrameLoopTest, LosingFocusLetsGoOfAHeldStation) {
  Show& show = session->show;
  apply(show, BotAction::start());
  while (show.phase != Phase::Rig) tick(show, 100);
  const uint8_t station = show.step_view[0].station;
  show.holding = false;
  show.steps[0] = {false, 0, 900, station};  // a bare-handed hold, so the press is accepted
  apply(show, BotAction::hold_station(station, true));
  ASSERT_EQ(show.held_station, station);
  GestureState& g = gesture_state();
  g.mode = GestureMode::Station;
  g.gesture_station = station;
  g.station_pressed[station] = true;
  session->was_active = true;

  FrameInput unfocused;
  unfocused.active = false;
  unfocused.x = 5;
  unfocused.y = 5;
  frame(unfocused);
  EXPECT_EQ(show.held_station, NONE_U8);
  EXPECT_FALSE(g.station_pressed[station]);
}

TEST_F(FrameLoopTest, SoundWaitsForThePlayerThenFollowsTheShow) {
  RecordingEngine* engine = nullptr;
  session->audio = start_audio("/nonexistent/gantrybell", false, [&engine] {
    auto made = std::make_unique<RecordingEngine>();
    engine = made.get();
    return made;
  });
  ASSERT_TRUE(wait_for_bank(session->audio, 30s, now));
  frame();  // no key, no button, not the active window: no device yet
  EXPECT_EQ(session->audio.open_count, 0u);

  frame(key_space());  // Start: the curtain rises on the first night, the house murmurs
  ASSERT_NE(engine, nullptr);
  ASSERT_EQ(engine->playbacks.size(), 2u);
  EXPECT_EQ(engine->playbacks[0].name, "m-sfx-curtain");
  EXPECT_EQ(engine->playbacks[1].name, "m-crowd-murmur-0");
  FrameInput active;
  active.active = true;
  frame(active);
  EXPECT_EQ(session->audio.open_count, 1u);
}

}  // namespace
