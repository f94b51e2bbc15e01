// The house: seat looks and figures, waving regulars, the bill board's strike,
// return and rider light, caption bubble boxes, cabbages and the prop flight.
#include <gtest/gtest.h>

#include <cstdint>
#include <set>
#include <string>
#include <vector>

#include "render/event_memory.h"
#include "render/house/house_parts.h"
#include "render/house/house_view.h"
#include "render/icons.h"
#include "render/palette.h"
#include "render/render_state.h"
#include "sim/content.h"
#include "sim/show.h"
#include "text/layout.h"

namespace {

constexpr uint32_t MARKER = 0x00FF00;  // painted first: shows wherever nothing was drawn
constexpr uint32_t BOX_DARK = 0x1A100E;
constexpr uint32_t BACK_WALL = 0x3A2018;
constexpr uint32_t BALCONY_RED = 0xA8261E;
constexpr uint32_t ARM_SKIN = 0xE2B48C;
constexpr uint32_t APPLAUSE_STRIPE = 0x6E1612;
constexpr uint32_t SPLAT = 0x6B863E;
constexpr uint32_t PUFF = 0xCFC8BC;

uint32_t crowd(Reaction r, uint8_t intensity) {
  return make_event(EventKind::CrowdReacted, intensity, uint8_t(r));
}

struct HouseTest : ::testing::Test {
  RenderState state;  // no fonts: Text is the pixel font, 7 px a character, 20 px a line
  Show show = new_show(11, SaveData{});  // Title: no bill board
  Canvas canvas = make_canvas();

  EventMemory& memory() { return state.memory; }

  void draw(uint64_t now, std::vector<uint32_t> cues = {}) {
    observe_cues(state, show, now, cues);
    draw_into(canvas, state);
  }
  void draw_into(Canvas& target, RenderState& from) {
    fill_rect(target, 0, 0, 960, 540, MARKER);
    draw_house(from, target, show);
  }
  uint32_t at(int32_t x, int32_t y) const { return canvas.pixels[size_t(y) * 960 + size_t(x)]; }

  // The frame as it would look without the memory's throws, surfacing and captions.
  Canvas bare_house() {
    RenderState bare = state;
    bare.memory.throws.clear();
    bare.memory.surfacing.reset();
    bare.memory.captions.clear();
    Canvas out = make_canvas();
    draw_into(out, bare);
    return out;
  }
};

TEST(SeatTest, SeatsHaveTheirPlacesCoatsAndHats) {
  const uint32_t coats[] = {0x2B2A3A, 0x3C2A22, 0x23302A, 0x4A2A3A};
  const uint8_t coat_of[12] = {0, 2, 0, 2, 0, 2, 0, 2, 1, 3, 1, 3};
  const uint8_t hat_of[12] = {0, 3, 2, 2, 1, 0, 0, 3, 3, 2, 1, 1};
  const int32_t x_of[12] = {30, 75, 120, 30, 75, 120, 840, 885, 930, 840, 885, 930};
  for (uint8_t s = 0; s < 12; ++s) {
    EXPECT_EQ(seat_look(s).coat, coats[coat_of[s]]) << int(s);
    EXPECT_EQ(seat_look(s).hat, HatKind(hat_of[s])) << int(s);
    EXPECT_EQ(seat_x(s), x_of[s]) << int(s);
    const bool upper = s % 6 < 3;
    EXPECT_EQ(seat_upper_tier(s), upper) << int(s);
    EXPECT_EQ(seat_head_y(s), upper ? 80 : 184) << int(s);
  }
}

TEST_F(HouseTest, BoxesFrameTwoTiersWithBalconyFronts) {
  draw(100);
  struct Probe {
    int32_t x, y;
    uint32_t colour;
  };
  const Probe probes[] = {{1, 27, BOX_DARK},       {6, 34, BACK_WALL},     {143, 138, BACK_WALL},
                          {10, 97, GOLD},          {10, 100, BALCONY_RED}, {22, 112, GOLD},
                          {2, 125, INK},           {958, 235, BOX_DARK},   {940, 216, GOLD},
                          {816, 206, BALCONY_RED}, {480, 100, MARKER}};
  for (const Probe& p : probes) EXPECT_EQ(at(p.x, p.y), p.colour) << p.x << ", " << p.y;
}

TEST_F(HouseTest, ReactionLivesFor2800MsAndNeverBeforeTheFirstCaption) {
  memory().now_ms = 100;  // nobody has reacted yet
  for (uint8_t s = 0; s < 12; ++s) EXPECT_EQ(seat_figure(memory(), 0.0f, s).type, Figure::Idle);

  draw(1000, {crowd(Reaction::Gasp, 0)});  // seats 0, 1, 6 and 7 react
  memory().now_ms = 3799;
  EXPECT_EQ(seat_figure(memory(), 0.0f, 0).type, Figure::Gasp);
  EXPECT_EQ(seat_figure(memory(), 0.0f, 7).type, Figure::Gasp);
  EXPECT_EQ(seat_figure(memory(), 0.0f, 2).type, Figure::Idle);
  memory().now_ms = 3800;
  EXPECT_EQ(seat_figure(memory(), 0.0f, 0).type, Figure::Idle);
}

TEST_F(HouseTest, FacesFlushWithASourHouseAndAJeer) {
  struct Case {
    float mood;
    bool jeer;
    uint32_t skin;
  };
  const Case cases[] = {{0.0f, false, 0xE2B48C},
                        {-1.0f, false, 0xCD7157},  // (205.2, 112.8, 87.2) rounded
                        {0.0f, true, 0xDA9B78},
                        {-1.0f, true, 0xC8604A}};  // the full flush: (200, 96, 74)
  uint64_t now = 10000;
  for (const Case& c : cases) {
    show.mood = c.mood;
    now += 5000;
    draw(now, c.jeer ? std::vector<uint32_t>{crowd(Reaction::Jeer, 2)} : std::vector<uint32_t>{});
    for (uint8_t s = 0; s < 12; ++s) {
      EXPECT_EQ(at(seat_x(s), seat_head_y(s)), c.skin) << c.mood << " " << c.jeer << " " << int(s);
    }
  }
}

TEST_F(HouseTest, RegularsWaveOnlyWhenTheLegendIsHigh) {
  struct Case {
    float legend;
    std::set<uint8_t> wavers;
  };
  const Case cases[] = {
      {59.9f, {}}, {60.0f, {2, 9}}, {70.0f, {2, 9, 4}}, {100.0f, {2, 9, 4, 7, 0, 11}}};
  for (const Case& c : cases) {
    std::set<uint8_t> seen;
    for (uint64_t now = 0; now < 20000; now += 50) {
      memory().now_ms = now;
      for (uint8_t s = 0; s < 12; ++s) {
        if (seat_figure(memory(), c.legend, s).waving) seen.insert(s);
      }
    }
    EXPECT_EQ(seen, c.wavers) << c.legend;
  }

  // A seat left out of a live reaction may still wave; a reacting one does not.
  draw(30000, {crowd(Reaction::Murmur, 0)});  // seats 0, 1, 6 and 7 murmur
  memory().now_ms = 30000 + 1000;
  EXPECT_EQ(seat_figure(memory(), 100.0f, 0).type, Figure::Murmur);
  EXPECT_FALSE(seat_figure(memory(), 100.0f, 0).waving);
}

TEST_F(HouseTest, AWavingRegularHangsHisArmOverTheRail) {
  show.legend = 60.0f;  // seat 2 is a regular: its hand at (139, 102) while it waves
  draw(5790);           // sin(3.4 + 5790 / 1300) is about 1
  EXPECT_TRUE(seat_figure(memory(), show.legend, 2).waving);
  EXPECT_EQ(at(139, 102), ARM_SKIN);
  draw(1706);  // sin is -1: the regular sits still
  EXPECT_FALSE(seat_figure(memory(), show.legend, 2).waving);
  EXPECT_EQ(at(139, 102), BALCONY_RED);
}

struct BillTest : HouseTest {
  // A sabotage at 1000 interrupted a two-line promise with a one-line cover.
  BillTest() {
    memory().old_bill = FittedBill{Face::Text, {"AAAA", "BBBB"}};
    memory().old_bill_at = 1000;
    memory().bill = FittedBill{Face::Text, {"CCCC"}};
    memory().bill_changed_at = 1000;
  }
  BillBoardPose pose_at(uint64_t now, Phase phase) {
    memory().now_ms = now;
    return bill_board_pose(memory(), state.fonts, phase);
  }
};

TEST_F(BillTest, InterruptedLineIsStruckThenReturnsInRig) {
  struct Case {
    uint64_t now;
    Phase phase;
    bool old_line;
    float strike_age;
    int32_t y;
  };
  const Case cases[] = {
      {999, Phase::Rig, false, -1, 2},  // the sabotage has not happened yet
      {1000, Phase::Rig, true, 0, 2},
      {1449, Phase::Rig, true, 449, 2},
      {1450, Phase::Rig, false, -1, -58},  // the cover line drops in
      {1575, Phase::Rig, false, -1, -28},
      {1700, Phase::Rig, false, -1, 2},
      {4299, Phase::Rig, false, -1, 2},
      {4300, Phase::Rig, true, -1, -58},  // the promise is back
      {4425, Phase::Rig, true, -1, -28},
      {9000, Phase::Rig, true, -1, 2},
      {4300, Phase::Result, false, -1, 2},
  };
  for (const Case& c : cases) {
    const BillBoardPose pose = pose_at(c.now, c.phase);
    EXPECT_EQ(pose.bill == &*memory().old_bill, c.old_line) << c.now;
    EXPECT_EQ(pose.strike_age, c.strike_age) << c.now;
    EXPECT_EQ(pose.y, c.y) << c.now;
  }

  // The board swings for 850 ms after the blow.
  EXPECT_EQ(pose_at(1055, Phase::Rig).x, 182);
  EXPECT_EQ(pose_at(1165, Phase::Rig).x, 171);
  EXPECT_EQ(pose_at(1850, Phase::Rig).x, 176);

  // A line spoken since the sabotage keeps the board: the promise does not return.
  memory().bill_changed_at = 2000;
  EXPECT_EQ(pose_at(2100, Phase::Rig).y, -34);
  EXPECT_EQ(pose_at(4300, Phase::Rig).bill, &memory().bill);
}

TEST_F(BillTest, StrikesRunThroughTheLinesOneAfterAnother) {
  show.phase = Phase::Rig;
  show.stage_text = "CCCC";
  memory().bill_text = show.stage_text;  // as the memory fitted it
  for (const uint64_t age : {225u, 449u}) {
    memory().now_ms = 1000 + age;
    draw_into(canvas, state);
    const BillBoardPose pose = bill_board_pose(memory(), state.fonts, Phase::Rig);
    ASSERT_EQ(pose.height, 54);
    const int32_t mid_x = pose.x + 304;
    const int32_t first_mid = pose.y + 7 + 10;  // two 20 px lines centred in 54
    EXPECT_EQ(at(mid_x, first_mid), HEADLINE_RED) << age;
    EXPECT_EQ(at(mid_x, first_mid + 20) == HEADLINE_RED, age == 449) << age;
  }
  memory().now_ms = 1450;  // struck out: the cover line, unstruck
  draw_into(canvas, state);
  for (int32_t y = 0; y < 60; ++y) EXPECT_NE(at(480, y), HEADLINE_RED) << y;
}

TEST_F(BillTest, BoardGrowsWithItsLinesAndLightsUpForARider) {
  struct Case {
    Face face;
    size_t lines;
    int32_t height;
  };
  const Case cases[] = {{Face::Text, 1, 50}, {Face::Text, 2, 54},      {Face::Bill, 1, 50},
                        {Face::Bill, 2, 74}, {Face::BillSmall, 3, 74}, {Face::BillLarge, 1, 54}};
  for (const Case& c : cases) {
    memory().bill = FittedBill{c.face, std::vector<std::string>(c.lines, "X")};
    EXPECT_EQ(pose_at(9000, Phase::Announce).height, c.height) << int(c.face) << " " << c.lines;
  }

  struct Light {
    uint64_t rider_at;
    uint64_t now;
    uint32_t paper;
  };
  const Light lights[] = {{0, 100, 0xEADBB8},  // 0 is the start value: no rider yet
                          {5000, 4999, 0xEADBB8},
                          {5000, 5000, 0xF2D58A},
                          {5000, 7199, 0xF2D58A},
                          {5000, 7200, 0xEADBB8}};
  show.phase = Phase::Between;
  show.stage_text = "X";
  memory().bill_text = show.stage_text;
  memory().bill_changed_at = 0;  // a real first frame: the board dropped in long ago
  for (const Light& l : lights) {
    memory().rider_at = l.rider_at;
    EXPECT_EQ(pose_at(l.now, Phase::Between).paper, l.paper) << l.rider_at << " " << l.now;
    draw_into(canvas, state);
    EXPECT_EQ(at(178, 4), l.paper) << l.now;
  }

  show.phase = Phase::NightEnd;  // the board hangs only while tricks are played
  draw_into(canvas, state);
  EXPECT_EQ(at(178, 4), MARKER);
}

TEST(BubbleBoxTest, BubblesSitOverTheirSeatsInsideTheirBox) {
  const FontSet fonts;  // the pixel font: a line of n characters is 7n - 2 wide
  const std::string three_lines = std::string(19, 'a') + " " + std::string(19, 'b') + " ccccc";
  const std::string too_wide(29, 'w');  // one word of 201 px, wider than the wrap
  struct Case {
    std::string text;
    uint8_t seat;
    int32_t rise;
    Rect rect;
    uint32_t lines;
    int32_t widest;
  };
  const Case cases[] = {
      {"Bravo", 1, 0, {51, 36, 49, 28}, 1, 33},        // upper left, centred over the seat
      {"Bravo", 6, 11, {816, 25, 49, 28}, 1, 33},      // upper right, risen
      {"Bravo", 10, 22, {861, 118, 49, 28}, 1, 33},    // lower right, fully risen
      {"Bravo", 3, 0, {8, 140, 49, 28}, 1, 33},        // lower left, held at the box's outer edge
      {three_lines, 0, 0, {8, 8, 147, 68}, 3, 131},    // held at the outer edge and the top
      {three_lines, 5, 5, {21, 95, 147, 68}, 3, 131},  // held at the left box's inner edge 168
      {three_lines, 6, 0, {792, 8, 147, 68}, 3, 131},  // held at the right box's inner edge
      {three_lines, 11, 22, {805, 78, 147, 68}, 3, 131},  // held at the outer edge 952
      {too_wide, 0, 0, {8, 36, 217, 28}, 1, 201},         // wider than its box: the left end holds
      {too_wide, 11, 0, {792, 140, 217, 28}, 1, 201},
  };
  for (const Case& c : cases) {
    const BubbleBox box = caption_bubble_box(fonts, c.text, c.seat, c.rise);
    EXPECT_EQ(box.rect, c.rect) << c.text << " over " << int(c.seat);
    EXPECT_EQ(box.lines, c.lines) << c.text;
    EXPECT_EQ(box.widest, c.widest) << c.text;
  }
}

TEST_F(HouseTest, BubbleRisesWithItsStripeAndTailAndIsGoneAt2600Ms) {
  memory().captions = {CaptionBubble{"Bravo", 1, 1000, Reaction::Applause}};
  draw(1000);  // rise 0: the panel is {51, 36, 49, 28}
  EXPECT_EQ(at(51, 36), INK);
  EXPECT_EQ(at(99, 63), INK);
  EXPECT_EQ(at(53, 40), APPLAUSE_STRIPE);
  EXPECT_EQ(at(58, 38), TOOLTIP_PAPER);
  EXPECT_EQ(at(75, 64), TOOLTIP_PAPER);  // the tail points down at the seat
  EXPECT_NE(at(100, 40), TOOLTIP_PAPER);

  draw(2300);  // half its life: risen trunc(22 * 0.75) = 16
  EXPECT_EQ(at(51, 20), INK);
  EXPECT_NE(at(51, 19), INK);

  draw(3600);
  EXPECT_EQ(canvas.pixels, bare_house().pixels);
}

TEST_F(HouseTest, KeptWrappingsAlwaysMatchTheCaptionsOnShow) {
  // Three captions, the first dropped when the third comes: each frame must equal
  // one drawn with nothing kept from earlier frames.
  show.phase = Phase::Rig;
  for (uint64_t now : {1000u, 1500u, 2000u, 2500u, 3000u, 3500u}) {
    const bool speaks = now % 1000 == 0;
    draw(now, speaks ? std::vector<uint32_t>{crowd(Reaction::Laugh, 2)} : std::vector<uint32_t>{});
    RenderState fresh = state;
    fresh.speech = SpeechText{};
    Canvas expected = make_canvas();
    draw_into(expected, fresh);
    EXPECT_EQ(canvas.pixels, expected.pixels) << now;
  }
}

TEST_F(HouseTest, CabbagesFlyLandAndAreSweptUp) {
  memory().throws = {Throw{1000, 300.0f, 100.0f, 500.0f}};
  draw(1450);  // halfway: x 400, y = 100 + 55 - 65 = 90
  EXPECT_EQ(at(400, 90), CABBAGE);
  EXPECT_EQ(at(400, 82), INK);
  draw(1900);
  EXPECT_EQ(at(500, 216), SPLAT);
  draw(4999);
  EXPECT_EQ(at(500, 216), SPLAT);
  draw(5000);
  EXPECT_TRUE(memory().throws.empty());
  EXPECT_EQ(at(500, 216), MARKER);

  memory().throws = {Throw{6000, 300.0f, 100.0f, 500.0f}};  // not thrown yet
  draw(5500);
  EXPECT_FALSE(memory().throws.empty());
  EXPECT_EQ(canvas.pixels, bare_house().pixels);
}

struct FlightTest : HouseTest {
  void surface(uint64_t at_ms, bool carried, uint8_t prop, const char* text, bool right) {
    Surfacing s;
    s.text = text;
    s.at = at_ms;
    s.from_x = 600.0f;
    s.to_x = 540.0f;
    s.carried = carried;
    s.prop = prop;
    s.caption_right = right;
    memory().surfacing = s;
  }
};

TEST_F(FlightTest, PropArcsUpAndLandsBesideItsStation) {
  surface(1000, false, 0, "", false);
  draw(1000);  // bare hands: a puff of six discs over (600, 188)
  EXPECT_EQ(at(600, 188), PUFF);
  draw(1500);  // landed at 540; the puff has spread on an ellipse, 12 px across
  EXPECT_EQ(at(552, 188), PUFF);
  EXPECT_EQ(at(540, 188), MARKER);

  // A prop past the table has no picture: it flies as the packing case.
  surface(1000, true, 25, "", false);
  for (uint64_t now : {1500u, 4200u}) {  // landed at (540, 198), shown until 3200 ms
    draw(now);
    Canvas expected = bare_house();
    draw_prop(expected, 25, 540.0f, 198.0f, 40.0f);
    EXPECT_EQ(canvas.pixels, expected.pixels) << now;
  }
  draw(4201);
  EXPECT_EQ(canvas.pixels, bare_house().pixels);
}

TEST_F(FlightTest, CaptionMovesAwayFromTheMagicianOnceAndStays) {
  const char* line = "Up it comes";  // 11 characters: 75 px, a 95 px box
  show.stage_mood = 3;               // in his cabinet at 757: over the right-hand box
  surface(11000, true, 2, line, true);
  draw(11000);
  EXPECT_FALSE(memory().surfacing->caption_right);
  EXPECT_EQ(at(176, 92), INK);
  EXPECT_EQ(at(689, 92), MARKER);

  // He strolls under the left-hand box (x 250 at 12252 ms); the caption stays put.
  show.stage_mood = 0;
  draw(12252);
  EXPECT_FALSE(memory().surfacing->caption_right);
  EXPECT_EQ(at(176, 92), INK);
  EXPECT_EQ(at(180, 96), TOOLTIP_PAPER);
  // That it has moved is remembered with the flight, not in the kept wrappings.
  RenderState fresh = state;
  fresh.speech = SpeechText{};
  Canvas again = make_canvas();
  draw_into(again, fresh);
  EXPECT_EQ(again.pixels, canvas.pixels);

  // With its own side clear, a new caption keeps it.
  show.stage_mood = 2;  // centre stage at 445: clear of both
  surface(20000, true, 2, line, true);
  draw(20000);
  EXPECT_TRUE(memory().surfacing->caption_right);
  EXPECT_EQ(at(689, 92), INK);
}

TEST(SurfacingTest, EverySurfacingLineFitsOnTheStage) {
  const FontSet fonts;
  for (uint8_t p = 0; p < PROP_COUNT; ++p) {
    const std::vector<std::string> lines =
        wrap_text(fonts, Face::Text, prop_record(p).surfacing_line, 180);
    int32_t widest = 0;
    for (const std::string& l : lines)
      widest = std::max(widest, measure_text(fonts, Face::Text, l));
    for (bool right : {false, true}) {
      const Rect box = surfacing_caption_box(widest, int32_t(lines.size()), 20, right);
      EXPECT_GE(box.x, 168) << int(p);
      EXPECT_LE(box.x + box.w, 792) << int(p);
      EXPECT_LE(box.y + box.h, 236) << int(p);
    }
  }
}

}  // namespace
