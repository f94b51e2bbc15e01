// compose_frame: floor, trapdoor holes, fuse and flame, hints, the prop in hand,
// tooltips, buttons, the night card and the credits replacing everything.
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "render/cellar/cellar_view.h"
#include "render/frame.h"
#include "render/overlays.h"
#include "render/render_state.h"
#include "render/stage/stage_view.h"
#include "render/sheets/title_sheet.h"
#include "render/widgets.h"
#include "sim/content.h"
#include "sim/show.h"
#include "text/layout.h"
#include "ui/gesture_state.h"
#include "ui/menu.h"

namespace {

constexpr uint32_t MARKER = 0x00FF00;  // painted first: shows wherever nothing was drawn
constexpr uint32_t CLOSED_TRAPDOOR = 0x573D28;
constexpr uint32_t FUSE_CORD = 0xA88B5A;
constexpr uint32_t FUSE_TWIST = 0x6F5B3C;
constexpr uint32_t FUSE_ASH = 0x3A3530;
constexpr uint32_t FLAME_CORE = 0xFFF0B0;
constexpr uint32_t NIGHT = 0x1C1510;
constexpr uint32_t PAPER = 0xEADBB8;
constexpr uint32_t HOVER_PAPER = 0xF2D58A;
constexpr uint32_t FRAME_RED = 0x6E1612;

struct FrameTest : ::testing::Test {
  RenderState state;  // no fonts: every text falls back to the pixel font
  Canvas canvas = make_canvas();
  Show show = new_show(11, SaveData{});
  MenuState menu;
  GestureState gesture;

  void draw(uint64_t now, std::vector<uint32_t> cues = {}) {
    fill_rect(canvas, 0, 0, 960, 540, MARKER);
    compose_frame(state, canvas, show, menu, gesture, now, cues);
  }
  uint32_t at(int32_t x, int32_t y) const { return canvas.pixels[size_t(y) * 960 + size_t(x)]; }

  // What the stage view alone paints at (x, y) for this show, from a copy of the memory.
  uint32_t stage_at(int32_t x, int32_t y) const {
    RenderState stage_state = state;
    Canvas stage = make_canvas();
    draw_stage_view(stage_state, stage, show, gesture);
    return stage.pixels[size_t(y) * 960 + size_t(x)];
  }

  // The guidance hint alone, over a marked canvas, as the last frame's memory left it.
  void draw_hint_alone() {
    fill_rect(canvas, 0, 0, 960, 540, MARKER);
    draw_guidance_hint(state, canvas, show);
  }

  // The pixel (x, y) of a canvas of `colour` once the cellar is drawn over it as in the
  // last frame: the lamps' light reaches up over the strip, the floor and the stage.
  uint32_t after_cellar(int32_t x, int32_t y, uint32_t colour) const {
    RenderState cellar_state = state;
    Canvas ground = make_canvas();
    fill_rect(ground, 0, 0, 960, 540, colour);
    draw_cellar(cellar_state, ground, show, gesture);
    return ground.pixels[size_t(y) * 960 + size_t(x)];
  }

  // Nothing over the cellar: the frame is the one drawn with no hint left to give and
  // no prop in hand. Drawn from copies, so the memory of this test's frames is left as it was.
  bool no_overlay(uint64_t now) const {
    RenderState bare_state = state;
    bare_state.memory.hint_learned.fill(true);
    Show bare = show;
    bare.holding = false;
    Canvas baseline = make_canvas();
    fill_rect(baseline, 0, 0, 960, 540, MARKER);
    compose_frame(bare_state, baseline, bare, menu, gesture, now, {});
    return baseline.pixels == canvas.pixels;
  }

  // A Rig show whose only unfinished step is `step`, after `done` finished ones.
  void rig_with_step(StepView step, uint8_t done = 0) {
    show.phase = Phase::Rig;
    show.step_count = uint8_t(done + 1);
    for (uint8_t i = 0; i < done; ++i) show.step_view[i] = StepView{.done = true, .show_prop = true};
    show.step_view[done] = step;
  }
};

TEST_F(FrameTest, FuseBurnsDownToThePatienceLeft) {
  struct Case {
    Phase phase;
    float fraction;
    int32_t end;
  };
  const Case cases[] = {{Phase::Rig, 0.5f, 480},   {Phase::Result, 1.7f, 950},
                        {Phase::Rig, -0.2f, 10},   {Phase::Title, 0.3f, 950},
                        {Phase::NightEnd, 0.25f, 245}};
  for (const Case& c : cases) {
    show.phase = c.phase;
    show.patience_fraction = c.fraction;
    EXPECT_EQ(fuse_end_x(show), c.end) << phase_name(c.phase) << " " << c.fraction;
  }

  show.phase = Phase::Rig;
  show.patience_fraction = 0.5f;
  draw(1000);
  // The segment at 451 is unburnt, its twist on top, under the main lamp's light.
  EXPECT_EQ(at(451, 257), after_cellar(451, 257, FUSE_CORD));
  EXPECT_EQ(at(452, 256), after_cellar(452, 256, FUSE_TWIST));
  EXPECT_EQ(at(511, 258), after_cellar(511, 258, FUSE_ASH));  // from 480 on only ash
  EXPECT_EQ(at(512, 258), after_cellar(512, 258, NIGHT));
  EXPECT_EQ(at(480, 258), after_cellar(480, 258, FLAME_CORE));

  show.patience_fraction = -0.2f;
  draw(1000);
  EXPECT_EQ(at(10, 258), after_cellar(10, 258, FLAME_CORE));
  EXPECT_EQ(at(499, 258), after_cellar(499, 258, FUSE_ASH));
  EXPECT_EQ(at(500, 257), after_cellar(500, 257, NIGHT));

  show.phase = Phase::Result;  // no flame outside Rig; the fuse shows what was left
  show.patience_fraction = 1.7f;
  draw(1000);
  EXPECT_EQ(at(951, 259), FUSE_CORD);
  EXPECT_EQ(at(950, 256), FUSE_TWIST);
  EXPECT_EQ(at(952, 258), NIGHT);
}

TEST_F(FrameTest, FloorBandAndStripCoverRows236To263) {
  show.phase = Phase::Between;  // no overlay: the title sheet would darken the whole frame
  draw(0);
  // The wall lamp's light reaches up over them.
  EXPECT_EQ(at(0, 236), after_cellar(0, 236, INK));
  EXPECT_EQ(at(0, 240), after_cellar(0, 240, 0x6B4A30u));
  EXPECT_EQ(at(18, 240), after_cellar(18, 240, 0x473222u));
  EXPECT_EQ(at(19, 249), after_cellar(19, 249, 0x473222u));
  EXPECT_EQ(at(20, 240), after_cellar(20, 240, 0x6B4A30u));
  EXPECT_EQ(at(0, 251), after_cellar(0, 251, INK));
  EXPECT_EQ(at(5, 261), after_cellar(5, 261, NIGHT));  // rows 262 on are the cellar's top beam
  EXPECT_EQ(at(5, 264), after_cellar(5, 264, MARKER));
  EXPECT_EQ(at(5, 235), after_cellar(5, 235, stage_at(5, 235)));
}

TEST_F(FrameTest, TrapdoorsStayOpenWhileTheirStepFades) {
  show.phase = Phase::Rig;
  struct Case {
    uint64_t age;
    uint32_t colour;
  };
  for (const Case c : {Case{0, INK}, Case{1700, INK}, Case{1790, CLOSED_TRAPDOOR}}) {
    state.memory.station_used_at = {NEVER, 5000, NEVER, NEVER, NEVER, NEVER};
    draw(5000 + c.age);
    EXPECT_EQ(at(412, 236 + 8), after_cellar(412, 244, c.colour)) << c.age;
    EXPECT_EQ(at(487, 251), after_cellar(487, 251, c.colour)) << c.age;
    EXPECT_EQ(at(642, 244), after_cellar(642, 244, CLOSED_TRAPDOOR)) << c.age;
  }
  state.memory.station_used_at[1] = 9000;  // a time not come yet counts as never
  draw(5000);
  EXPECT_EQ(at(412, 244), after_cellar(412, 244, CLOSED_TRAPDOOR));

  gesture.active_station = uint8_t(Station::TrapdoorRight);
  gesture.station_value[2] = -0.3f;
  draw(5000);
  EXPECT_EQ(at(700, 244), after_cellar(700, 244, INK));
  EXPECT_EQ(at(718, 244), after_cellar(718, 244, 0x6B4A30u));
  show.phase = Phase::Result;  // dragging counts only while rigging
  draw(5000);
  EXPECT_EQ(at(700, 244), after_cellar(700, 244, CLOSED_TRAPDOOR));
}

// The hint box is blended over what lies beneath: a changed span from left to left + w + 11.
void expect_box(const FrameTest& t, int32_t left, int32_t top, int32_t w, int32_t h) {
  EXPECT_NE(t.at(left, top), MARKER);
  EXPECT_EQ(t.at(left - 1, top), MARKER);
  EXPECT_NE(t.at(left + w - 1, top + h - 1), MARKER);
  EXPECT_EQ(t.at(left + w, top), MARKER);
  EXPECT_EQ(t.at(left, top - 1), MARKER);
  EXPECT_EQ(t.at(left, top + h), MARKER);
}

TEST_F(FrameTest, HintNamesTheGestureOfTheFirstUnfinishedStep) {
  rig_with_step({.needs_prop = false, .show_prop = true, .station = uint8_t(Station::Cage)}, 1);
  draw(100);
  draw_hint_alone();
  // "Hold and shake": 14 pixel-font characters are 96 wide, so the box is 108 x 26 at 792 - 54.
  expect_box(*this, 738, 268, 108, 26);

  // A first pending step without props shown hides the hint, whatever comes later.
  show.step_count = 2;
  show.step_view[0] = {.needs_prop = false, .show_prop = false, .station = 0};
  show.step_view[1] = {.needs_prop = false, .show_prop = true, .station = 4};
  draw(100);
  EXPECT_TRUE(no_overlay(100));
}

TEST_F(FrameTest, TakeHintPointsAtTheFirstShelfSlotWithTheProp) {
  rig_with_step({.needs_prop = true, .prop = 7, .show_prop = true, .station = 1});
  show.shelf.fill(NONE_U8);
  show.shelf[5] = 7;
  show.shelf[9] = 7;
  draw(100);
  draw_hint_alone();
  // "Click to take it" is 110 wide: a 122 x 26 box anchored at (115, 362).
  expect_box(*this, 54, 362, 122, 26);

  show.shelf.fill(NONE_U8);
  draw(100);
  EXPECT_TRUE(no_overlay(100));

  // With the prop in hand the hint moves on to the station.
  show.holding = true;
  show.held_prop = 7;
  gesture.pointer_x = -1.0f;
  draw(100);
  draw_hint_alone();
  expect_box(*this, 389, 268, 122, 26);  // "Hold, drag right" over the left trapdoor
}

TEST_F(FrameTest, LearnedGesturesStayLearnedAcrossWeeks) {
  rig_with_step({.needs_prop = false, .show_prop = true, .station = uint8_t(Station::TrapdoorRight)});
  draw(100, {make_event(EventKind::StepDone, uint8_t(Station::TrapdoorLeft))});
  EXPECT_TRUE(no_overlay(100));

  show = new_show(12, SaveData{});  // the shell's fresh week
  rig_with_step({.needs_prop = false, .show_prop = true, .station = uint8_t(Station::TrapdoorRight)});
  draw(90000, {make_event(EventKind::NightBegan, 1), make_event16(EventKind::TrickAnnounced, 0, 0)});
  EXPECT_TRUE(no_overlay(90000));
}

TEST_F(FrameTest, HeldPropShowsItsNameForAMoment) {
  show.phase = Phase::Rig;
  show.holding = true;
  show.held_prop = 0;  // "White dove", 10 characters: 68 wide, an 82 x 28 tooltip
  gesture.pointer_x = 300.5f;
  gesture.pointer_y = 400.0f;
  draw(1000);
  draw(2799);
  EXPECT_EQ(at(265, 354), INK);
  EXPECT_EQ(at(268, 357), 0xF4ECD8u);
  EXPECT_EQ(at(264, 354), after_cellar(264, 354, MARKER));
  EXPECT_NE(at(306, 406), after_cellar(306, 406, MARKER));  // the icon, beside the pointer
  draw(2800);
  EXPECT_EQ(at(265, 354), after_cellar(265, 354, MARKER));
  EXPECT_NE(at(306, 406), after_cellar(306, 406, MARKER));

  gesture.pointer_x = -1.0f;  // the pointer never seen: no prop drawn at all
  draw(2900);
  EXPECT_TRUE(no_overlay(2900));
}

TEST_F(FrameTest, TooltipNearTheRightEdgeIsPushedLeft) {
  show.phase = Phase::Rig;
  show.holding = true;
  show.held_prop = 18;  // "String of sausages": 124 wide
  gesture.pointer_x = 950.0f;
  gesture.pointer_y = 100.0f;
  draw(500);
  EXPECT_EQ(at(957, 54), INK);
  EXPECT_EQ(at(958, 54), stage_at(958, 54));
  EXPECT_EQ(at(820, 54), INK);

  fill_rect(canvas, 0, 0, 960, 540, MARKER);
  draw_tooltip(state, canvas, "Hi", 480, 1);  // no room above: the box sits at the top
  EXPECT_EQ(at(473, 2), INK);
  EXPECT_EQ(at(473, 1), MARKER);
}

TEST_F(FrameTest, ButtonBrightensUnderThePointer) {
  const Rect button{400, 372, 160, 40};
  struct Case {
    float x;
    float y;
    uint32_t fill;
  };
  for (const Case c : {Case{400, 372, HOVER_PAPER}, Case{559.9f, 411.5f, HOVER_PAPER},
                       Case{560, 390, PAPER}, Case{-1, -1, PAPER}}) {
    gesture.pointer_x = c.x;
    gesture.pointer_y = c.y;
    fill_rect(canvas, 0, 0, 960, 540, MARKER);
    draw_button(state, canvas, gesture, button, "Next night");
    EXPECT_EQ(at(402, 374), c.fill) << c.x;
    EXPECT_EQ(at(400, 372), INK);
    EXPECT_EQ(at(404, 376), FRAME_RED);
  }
}

TEST_F(FrameTest, NightCardSitsOverTheStage) {
  show.phase = Phase::NightCard;
  show.night = 1;
  show.night_title = night_record(0).title;
  draw(100);
  const int32_t title_lines =
      int32_t(wrap_text(state.fonts, Face::Bill, "The Hat and Its Tenant", 520).size());
  const int32_t intro_lines =
      int32_t(wrap_text(state.fonts, Face::Text, night_record(0).subtitle, 510).size());
  const int32_t a = title_lines * 30 + 52 + intro_lines * 20;
  int32_t top = (214 - a) / 2;
  if (top < 5) top = 4;
  EXPECT_EQ(at(200, top), INK);
  EXPECT_EQ(at(200, top - 1), stage_at(200, top - 1));
  EXPECT_EQ(at(759, top + a + 21), INK);
  EXPECT_EQ(at(208, top + 8), FRAME_RED);
  EXPECT_EQ(at(212, top + 12), FRAME_RED);
}

TEST_F(FrameTest, CreditsReplaceEverything) {
  show.phase = Phase::Rig;
  show.holding = true;
  gesture.pointer_x = gesture.pointer_y = 300.0f;
  menu.credits_open = true;
  draw(4321, {make_event(EventKind::PropPicked, 0)});
  Canvas credits = make_canvas();
  fill_rect(credits, 0, 0, 960, 540, MARKER);
  draw_credits_sheet(state, credits, menu, gesture);
  EXPECT_EQ(canvas.pixels, credits.pixels);
  EXPECT_EQ(state.memory.now_ms, 4321u);  // the memory still kept up
  EXPECT_TRUE(state.memory.hint_learned[size_t(HintKind::Take)]);
}

}  // namespace
