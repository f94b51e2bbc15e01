// The cellar: brick courses, the lamps and the legend, shelf slots with their
// hover and guidance marks, the six machines, the sabotage panel and the trick card.
#include <gtest/gtest.h>

#include <cstdint>
#include <string_view>
#include <vector>

#include "paper_prints.h"
#include "render/canvas/canvas.h"
#include "render/cellar/cellar_view.h"
#include "render/palette.h"
#include "render/render_state.h"
#include "sim/content.h"
#include "sim/show.h"
#include "text/layout.h"
#include "ui/gesture_state.h"

namespace {

constexpr uint32_t MARKER = 0x00FF00;  // painted first: shows wherever nothing was drawn
constexpr uint32_t MORTAR = 0x261C15;
constexpr uint32_t NICHE = 0x150F0B;
constexpr uint32_t TAKEN_MARK = 0x3A2C20;
constexpr uint32_t RING = 0xD9D2C2;
constexpr uint32_t SANDBAG = 0x6E5A3C;
constexpr uint32_t HAUL_HANDLE = 0x8A3A2A;
constexpr uint32_t DIAL_FACE = 0xF0E6CF;
constexpr uint32_t WARNING_RED = 0xC0503A;
constexpr uint32_t RING_TRACK = 0x554E45;
constexpr uint32_t TICK = 0xD9D2C2;
constexpr uint32_t NOTE_PAPER = 0xACA086;

using Layer = void (*)(RenderState&, Canvas&, const Show&, const GestureState&);

struct CellarTest : ::testing::Test {
  RenderState state;  // no fonts, no pictures: the pixel font and the drawn icons
  Canvas canvas = make_canvas();
  Show show = new_show(5, SaveData{});
  GestureState gesture;

  void draw(Layer layer = draw_cellar) {
    fill_rect(canvas, 0, 0, 960, 540, MARKER);
    layer(state, canvas, show, gesture);
  }
  uint32_t at(int32_t x, int32_t y) const { return canvas.pixels[size_t(y) * 960 + size_t(x)]; }

  // A trick of one pending step: `step`.
  void one_step(StepView step) {
    show.step_count = 1;
    show.step_view[0] = step;
  }
};

// `colour` blended over `under` as the canvas does it.
uint32_t blended(uint32_t under, uint32_t colour, float weight) {
  Canvas one = make_canvas(1, 1);
  one.pixels[0] = under;
  blend_rect(one, 0, 0, 1, 1, colour, weight);
  return one.pixels[0];
}

TEST_F(CellarTest, OddBrickCoursesAreOffsetByHalfABrick) {
  draw();
  // Course 0 (rows 266..285) has joints at x = 40j, course 1 (rows 285..304) at 40j + 20.
  EXPECT_EQ(at(800, 275), MORTAR);
  EXPECT_EQ(at(820, 275), NIGHT);
  EXPECT_EQ(at(820, 295), MORTAR);
  EXPECT_EQ(at(800, 295), NIGHT);
  EXPECT_EQ(at(810, 285), MORTAR);  // the course line between them
  EXPECT_EQ(at(810, 264), BEAM);    // course 0's own line lies under the top beam

  // A patch of bare wall is the fourteen courses of one-pixel mortar lines.
  Canvas wall = make_canvas();
  fill_rect(wall, 0, 0, 960, 540, NIGHT);
  for (int32_t k = 0; k < 14; ++k) {
    const float y = float(266 + 19 * k);
    draw_line(wall, 0, y, 960, y, 1, MORTAR);
    for (int32_t j = 0; j < 25; ++j) {
      const float x = float(40 * j + (k % 2 ? 20 : 0));
      draw_line(wall, x, y, x, y + 19, 1, MORTAR);
    }
  }
  for (int32_t y = 268; y < 300; ++y) {
    for (int32_t x = 750; x < 848; ++x) {
      ASSERT_EQ(at(x, y), wall.pixels[size_t(y) * 960 + size_t(x)]) << x << "," << y;
    }
  }
}

TEST_F(CellarTest, TheMainLampBrightensWithTheLegend) {
  struct Case {
    float legend;
    uint32_t glass;
    bool reaches_row_100;  // the light's radius grows from 150 to 360
  };
  const Case cases[] = {{0.0f, 0xF2B652, false},
                        {50.0f, 0xF6CC86, true},
                        {100.0f, 0xFAE2BA, true},
                        {250.0f, 0xFAE2BA, true},
                        {-10.0f, 0xF2B652, false}};
  for (const Case& c : cases) {
    show.legend = c.legend;
    draw();
    EXPECT_EQ(at(597, 280), c.glass) << c.legend;
    EXPECT_EQ(at(598, 100) != MARKER, c.reaches_row_100) << c.legend;
  }
}

TEST_F(CellarTest, ASlotLightsUnderThePointerOnlyInRig) {
  show.shelf[5] = 13;  // the egg, in column 1 of the middle shelf
  gesture.pointer_x = 100.0f;
  gesture.pointer_y = 400.0f;
  for (const Phase phase : {Phase::Announce, Phase::Rig}) {
    show.phase = phase;
    gesture.pointer_x = -1.0f;
    gesture.pointer_y = -1.0f;
    draw();
    const std::vector<uint32_t> unhovered = canvas.pixels;
    gesture.pointer_x = 100.0f;
    gesture.pointer_y = 400.0f;
    draw();
    if (phase != Phase::Rig) {
      EXPECT_EQ(canvas.pixels, unhovered);
      continue;
    }
    // The niche under the glow at (115, 406), and the egg's name in a tooltip above (115, 454).
    Canvas niche = make_canvas();
    fill_rect(niche, 0, 0, 960, 540, NICHE);
    glow(niche, 115.0f, 406.0f, 40.0f, LAMP_LIGHT, 0.35f);
    EXPECT_EQ(at(100, 380), niche.pixels[380 * 960 + 100]);
    EXPECT_NE(at(100, 380), NICHE);
    const int32_t w = measure_text(state.fonts, Face::Text, prop_record(13).name);
    const int32_t left = 115 - (w + 14) / 2;
    EXPECT_EQ(at(left, 426), INK);
    EXPECT_EQ(at(left + 3, 428), TOOLTIP_PAPER);
    EXPECT_EQ(at(left, 425), unhovered[425 * 960 + size_t(left)]);
  }
}

TEST_F(CellarTest, ThePropInHandLeavesATakenMarkInItsSlot) {
  show.phase = Phase::Rig;
  show.shelf[10] = 4;  // the hat: slot 10 is column 2 of the bottom shelf, centre (187, 502)
  draw();
  EXPECT_NE(at(187, 502), NICHE);
  EXPECT_EQ(at(160, 524), NICHE);

  show.holding = true;
  show.held_prop = 4;
  gesture.pointer_x = 187.0f;  // hovering its own slot shows neither glow nor name
  gesture.pointer_y = 500.0f;
  draw();
  EXPECT_EQ(at(187, 502), NICHE);
  for (int32_t x : {171, 202}) {
    for (int32_t y : {524, 526}) EXPECT_EQ(at(x, y), TAKEN_MARK) << x << "," << y;
  }
  EXPECT_EQ(at(170, 524), NICHE);
  EXPECT_EQ(at(187, 527), NICHE);
  EXPECT_EQ(at(172, 490), NICHE);  // no glow
  EXPECT_EQ(at(180, 516), NICHE);  // no tooltip
}

TEST_F(CellarTest, TheNeededPropIsRingedOnlyWhileNotInHand) {
  show.phase = Phase::Rig;
  show.shelf[2] = 7;  // the candle: slot 2, centre (187, 326)
  // At t = 0 the ring's radius is 30: pixel centres 28..30 from the centre.
  const int32_t ring_x = 187 + 28;
  struct Case {
    bool show_prop;
    bool in_hand;
    bool ringed;
  };
  for (const Case c :
       {Case{true, false, true}, Case{false, false, false}, Case{true, true, false}}) {
    one_step({.needs_prop = true, .prop = 7, .show_prop = c.show_prop, .station = 0});
    show.holding = c.in_hand;
    show.held_prop = 7;
    draw();
    EXPECT_EQ(at(ring_x, 326) == RING, c.ringed) << c.show_prop << c.in_hand;
    EXPECT_EQ(at(187 - 29, 326) == RING, c.ringed) << c.show_prop << c.in_hand;
  }
  one_step({.needs_prop = true, .prop = 7, .done = true, .show_prop = true});
  show.holding = false;
  draw();
  EXPECT_NE(at(ring_x, 326), RING);  // a finished step needs nothing
}

// Each machine's moving part, found by a pixel just outside its edge, the edge
// itself and a pixel of its fill.
struct Edge {
  int32_t x0, y0;  // outside
  int32_t x1, y1;  // the ink edge (or the rope above a handle)
  uint32_t edge;
  int32_t x2, y2;  // inside
  uint32_t fill;
};

void expect_edge(const CellarTest& t, const Edge& e, const char* what, float v) {
  EXPECT_NE(t.at(e.x0, e.y0), e.edge) << what << " at " << v;
  EXPECT_EQ(t.at(e.x1, e.y1), e.edge) << what << " at " << v;
  EXPECT_EQ(t.at(e.x2, e.y2), e.fill) << what << " at " << v;
}

TEST_F(CellarTest, MachinesFollowTheirGestureValues) {
  show.phase = Phase::Rig;
  gesture.station_pressed[1] = true;  // a trapdoor opens with its value while worked
  for (const float v : {0.0f, 0.5f, 1.0f}) {
    gesture.station_value = {v, v, 0.0f, v, v, v};
    draw();
    // Ropes: the haul handle at y + 70 + 110 v, the sandbag at y + 56 - 50 v.
    const int32_t q = 264 + 70 + int32_t(110 * v), p = 264 - int32_t(50 * v);
    expect_edge(*this, {338, q + 12, 338, q - 1, ROPE, 338, q + 2, HAUL_HANDLE}, "handle", v);
    EXPECT_EQ(at(338, q), INK) << v;
    expect_edge(*this, {363, p + 86, 363, p + 55, ROPE, 363, p + 58, SANDBAG}, "sandbag", v);
    // The left lift's platform rises 120 pixels per unit from y + h - 40.
    const int32_t lift = 428 - int32_t(120 * v);
    expect_edge(*this, {450, lift - 1, 450, lift, INK, 450, lift + 2, PLANK}, "lift", v);
    // The bellows' top board rides on a body 22 + 14 v tall over the base at 438.
    const int32_t board = int32_t(438.0f - (22.0f + 14.0f * v)) - 8;
    expect_edge(*this, {545, board - 1, 545, board, INK, 545, board + 3, BEAM}, "bellows", v);
    // The cage slides 8 pixels per unit: its rim starts at the centre less 36.
    const int32_t rim = 792 + int32_t(8 * v) - 36;
    expect_edge(*this, {rim - 1, 431, rim, 431, IRON, rim + 1, 432, IRON}, "cage", v);
    // The trolley's truck rolls 200 pixels per unit from X + 8.
    const int32_t truck = 314 + int32_t(200 * v);
    expect_edge(*this, {truck - 1, 500, truck, 500, INK, truck + 2, 500, PLANK}, "truck", v);
  }
  // Outside Rig a trapdoor shows only the fading of its last step, not the hands.
  show.phase = Phase::Announce;
  draw();
  expect_edge(*this, {450, 427, 450, 428, INK, 450, 430, PLANK}, "idle lift", 1.0f);
  state.memory.now_ms = 5000;
  state.memory.station_used_at[1] = 5000;
  draw();
  expect_edge(*this, {450, 307, 450, 308, INK, 450, 310, PLANK}, "used lift", 1.0f);
}

TEST_F(CellarTest, AWrongActionShakesTheMachineForFourHundredMilliseconds) {
  // At t = 1000 the shake is trunc(3 sin(40)) = 2 pixels to the right.
  state.memory.now_ms = 1000;
  draw();
  const std::vector<uint32_t> still = canvas.pixels;
  struct Case {
    uint64_t wrong_at;
    int32_t shift;
  };
  for (const Case c : {Case{900, 2}, Case{601, 2}, Case{600, 0}, Case{1100, 0}, Case{NEVER, 0}}) {
    state.memory.wrong_at[uint8_t(Station::Bellows)] = c.wrong_at;
    draw();
    // The bellows' base board starts at X + 10 = 530 plus the shake.
    EXPECT_EQ(at(530 + c.shift, 441), INK) << c.wrong_at;
    EXPECT_NE(at(529 + c.shift, 441), INK) << c.wrong_at;
    // Its arrows stay put.
    EXPECT_EQ(at(614, 366), still[366 * 960 + 614]) << c.wrong_at;
  }
}

TEST_F(CellarTest, TheHoldDialSweepsFromLowerLeftToLowerRight) {
  // The ropes' dial is centred at (366, 280); its needle is 9 pixels long.
  struct Case {
    Phase phase;
    float progress;
    bool dial;
    bool needle_left;
  };
  const Case cases[] = {{Phase::Rig, 0.0001f, true, true},
                        {Phase::Rig, 1.0f, true, false},
                        {Phase::Rig, 3.0f, true, false},
                        {Phase::Rig, 0.0f, false, false},
                        {Phase::Result, 0.5f, false, false}};
  for (const Case& c : cases) {
    show.phase = c.phase;
    show.station_view[uint8_t(Station::Ropes)].progress = c.progress;
    draw(draw_stations);
    EXPECT_EQ(at(366, 272) == DIAL_FACE, c.dial) << c.progress;
    if (!c.dial) continue;
    EXPECT_EQ(at(359, 286), c.needle_left ? HEADLINE_RED : DIAL_FACE) << c.progress;
    EXPECT_EQ(at(372, 286), c.needle_left ? DIAL_FACE : HEADLINE_RED) << c.progress;
  }
}

TEST_F(CellarTest, SabotageDevicesSleepOutsideRig) {
  // The lever's band: x 856..951, rows 338..403.
  show.phase = Phase::Announce;
  draw(draw_sabotage_panel);
  EXPECT_EQ(at(857, 339), blended(MARKER, NIGHT, 0.45f));
  EXPECT_EQ(at(887, 347), blended(INK, NIGHT, 0.45f));  // the lever's housing
  EXPECT_EQ(at(855, 339), MARKER);
  EXPECT_EQ(at(952, 339), MARKER);
  EXPECT_EQ(at(857, 337), MARKER);

  show.phase = Phase::Rig;  // awake, though nothing is on offer: no glow either
  draw(draw_sabotage_panel);
  EXPECT_EQ(at(857, 339), MARKER);
  EXPECT_EQ(at(887, 347), INK);
}

TEST_F(CellarTest, SabotageMarksAndLabels) {
  show.phase = Phase::Rig;
  show.sabotage_offered = {true, false, true};
  show.sabotage_kinds = {false, true, false};  // the wires were shown tonight
  draw(draw_sabotage_panel);
  EXPECT_EQ(at(938, 351), WARNING_RED);  // the lever's cross, lit while on offer
  EXPECT_EQ(at(936, 288), TICK);         // the wheel's tick
  EXPECT_EQ(at(938, 281), MARKER);       // and no cross

  // Labels end at x = 952: the long one over the lever under the pointer, the short
  // one over the chute. (A later label's light falls on earlier ones, so the lever's
  // long label, drawn first, is checked beside a short one.)
  gesture.pointer_x = 900.0f;
  gesture.pointer_y = 370.0f;
  draw(draw_sabotage_panel);
  const int32_t l = line_height(state.fonts, Face::Text);
  const struct {
    std::string_view text;
    int32_t band_bottom;
  } labels[] = {{"Hold to drop the false bottom (1)", 404}, {"Wrong volunteer", 470}};
  for (const auto& label : labels) {
    const int32_t w = measure_text(state.fonts, Face::Text, label.text);
    const int32_t top = label.band_bottom - l - 6;
    EXPECT_EQ(at(951, top), INK) << label.text;
    EXPECT_EQ(at(952 - w - 18, top), INK) << label.text;
    EXPECT_EQ(at(952 - w - 18 + 2, top + 2), WARNING_RED) << label.text;
    EXPECT_EQ(at(948, top + 2), TOOLTIP_PAPER) << label.text;
  }
  EXPECT_EQ(at(951, 332 - l - 6), MARKER);  // the wires, used, have none
}

TEST_F(CellarTest, AHeldSabotageFillsItsRingClockwiseFromTheTop) {
  show.phase = Phase::Rig;  // nothing on offer, so no glow or label lies over the ring
  gesture.progress_shown = true;
  gesture.progress_item = uint8_t(Sabotage::WrongVolunteer);
  gesture.progress_value = 0.5f;
  draw(draw_sabotage_panel);
  // The chute's ring round (904, 440): 20 beads of 40, the first at the top.
  EXPECT_EQ(at(904, 414), WARNING_RED);
  EXPECT_EQ(at(908, 465), WARNING_RED);  // bead 19
  EXPECT_EQ(at(904, 465), RING_TRACK);   // bead 20 is not there yet
  EXPECT_EQ(at(878, 440), RING_TRACK);

  gesture.progress_item = uint8_t(Sabotage::ShowWires);  // the ring follows the hotspot held
  draw(draw_sabotage_panel);
  EXPECT_NE(at(904, 414), WARNING_RED);
  EXPECT_EQ(at(904, 274), WARNING_RED);
}

TEST_F(CellarTest, CardColumnsShareItsWidth) {
  show.phase = Phase::Announce;
  struct Case {
    uint8_t steps;
    std::vector<int32_t> dividers;  // x_i + c / 2 between the columns
  };
  const Case cases[] = {
      {2, {853}}, {3, {829, 877}}, {5, {796, 834, 872, 910}}, {6, {790, 821, 852, 883, 914}}};
  for (const Case& c : cases) {
    show.step_count = c.steps;
    for (uint8_t i = 0; i < c.steps; ++i) show.step_view[i] = {.show_station = false};
    draw(draw_trick_card);
    std::vector<int32_t> found;
    for (int32_t x = 756; x < 950; ++x) {
      if (at(x, 490) == PAPER_RULE) found.push_back(x);
    }
    EXPECT_EQ(found, c.dividers) << int(c.steps) << " steps";
  }
  show.step_count = 0;  // no steps, no card
  draw(draw_trick_card);
  EXPECT_EQ(at(760, 500), MARKER);
}

TEST_F(CellarTest, HiddenStepsShowAQuestionMark) {
  show.phase = Phase::Result;
  show.step_count = 3;  // columns centred at 805, 853 and 901
  show.step_view[0] = {.needs_prop = true, .prop = 4, .show_prop = true, .show_station = true};
  show.step_view[1] = {.needs_prop = true, .prop = 4, .show_prop = false, .show_station = false};
  show.step_view[2] = {.needs_prop = false, .show_station = false, .station = 2};
  draw(draw_trick_card);

  // A "?" centred on x at row y, alone on the card's paper.
  const auto question = [&](int32_t x, int32_t y) {
    return centred(state.fonts, Face::Text, "?", x, y, BODY_BROWN);
  };
  // The middle column hides its prop and its station, the last its station.
  EXPECT_TRUE(box_reads(canvas, state.fonts, {831, 484, 45, 24}, {question(853, 487)}));
  EXPECT_TRUE(box_reads(canvas, state.fonts, {831, 508, 45, 26}, {question(853, 510)}));
  EXPECT_TRUE(box_reads(canvas, state.fonts, {879, 508, 69, 26}, {question(901, 510)}));
  // The first shows its prop, the hat; the last is bare-handed and has no prop row.
  EXPECT_FALSE(box_reads(canvas, state.fonts, {783, 484, 45, 24}, {question(805, 487)}));
  EXPECT_TRUE(box_reads(canvas, state.fonts, {879, 484, 69, 24}, {}));
}

TEST_F(CellarTest, TheNoteNamesTheNextStationWhenTheNightAllowsIt) {
  show.phase = Phase::Rig;
  struct Case {
    bool show_station;
    float patience;
    bool named;
  };
  for (const Case c :
       {Case{true, 1.0f, true}, Case{false, 1.0f, false}, Case{false, 0.39f, true}}) {
    one_step({.show_station = c.show_station, .station = uint8_t(Station::Ropes)});
    show.patience_fraction = c.patience;
    draw(draw_trick_card);
    EXPECT_EQ(at(918, 520), NOTE_PAPER) << c.show_station << " " << c.patience;
    EXPECT_EQ(at(933, 506) == ROPE, c.named) << c.show_station << " " << c.patience;
    EXPECT_EQ(at(930, 530), BEAM);  // the bottom beam over the note's foot
  }
  one_step({.done = true});  // every step done: no note
  draw(draw_trick_card);
  EXPECT_EQ(at(918, 520), MARKER);
}

}  // namespace
