// The night-end card (layout, grade columns, rows, rumour fit, button) and the
// ending sheet with its four scenes, with the built-in pixel font.
#include "render/sheets/end_cards.h"

#include <gtest/gtest.h>

#include <array>
#include <string>

#include "paper_prints.h"
#include "render/render_state.h"
#include "sim/content.h"
#include "sim/show.h"
#include "ui/gesture_state.h"

namespace {

// The whole canvas is painted this colour before each ending or night-end frame is drawn, so a
// probe that still reads it shows where nothing was drawn. For example, the TheatreClosed probe at
// x 792 shows the drawing stops at 791.
constexpr uint32_t MARKER = 0x00FF00;
// A grade count of zero is expected in this colour, and a non-zero count in FRAME_RED.
constexpr uint32_t GREY_COUNT = 0x94856D;
// Every rumour's measured layout must end at or above this y, using the widest values the first
// test passes.
constexpr int32_t CARD_WORDS_FOOT = 344;  // 16 pixels above the card's foot at 360
// The ending sheet's foot is at 470, so this bound limits any sheet to 470 - 196 = 274 pixels
// tall.
constexpr int32_t LOWEST_SHEET_TOP = 196;

// The sabotage count is the number of true kinds, each bool adding 0 or 1, so {true, false, true}
// gives 2. The two trailing fields start at zero.
NightTally tally_of(uint8_t night, std::array<uint8_t, 5> grades, std::array<bool, 3> kinds = {}) {
  const uint8_t sabotages = uint8_t(kinds[0] + kinds[1] + kinds[2]);
  return NightTally{night, grades, sabotages, kinds, 0, 0};
}

struct CardTest : ::testing::Test {
  RenderState state;  // no fonts: every text falls back to the pixel font
  Canvas canvas = make_canvas();
  Show show = new_show(3, SaveData{});
  GestureState gesture;
  // With the pixel font these come to 30 and 20, which the hard-coded card height in the first
  // test relies on.
  int32_t lb = line_height(state.fonts, Face::Bill);
  int32_t lt = line_height(state.fonts, Face::Text);

  // The canvas is row-major and 960 wide, with no bounds check, so callers keep 0 <= x < 960 and 0
  // <= y < 540.
  uint32_t at(int32_t x, int32_t y) const { return canvas.pixels[size_t(y) * 960 + size_t(x)]; }

  // The card's words alone on paper, the heading one line tall.
  void draw_card(const NightTally& tally, float standing = 50.0f, float legend = 50.0f,
                 uint64_t tonight = 0, uint64_t week = 0) {
    // Plain paper underneath means any pixel that differs from PAPER was drawn by the card.
    fill_rect(canvas, 0, 0, 960, 540, PAPER);
    // A non-null canvas draws the card; the first test passes nullptr to measure only.
    night_end_card(state.fonts, &canvas, tally, standing, legend, tonight, week);
  }
  // The heading starts at y 54 and is one Bill line tall.
  int32_t heading_foot() const { return 54 + lb; }
  // Row 0 is the sabotages, then standing, legend and takings.
  int32_t row_top(int32_t row) const {
    // Below the heading come the grade-count line in Bill and the grade-name line in Text. Rows
    // start 18 lower and step by lt + 8. With lb 30 and lt 20, heading_foot is 84, l is 134, row 0
    // is at 152 and row 1 at 180.
    const int32_t l = heading_foot() + lb + lt;
    return row == 0 ? l + 18 : l + 18 + row * (lt + 8);
  }
  ::testing::AssertionResult row_reads(int32_t row, std::string_view label,
                                       std::string_view value) const {
    // The value is right-aligned so it ends at x 674, while the label starts at 286. The box is
    // 389 wide, covering x 286 to 674.
    const int32_t value_x = 674 - measure_text(state.fonts, Face::Text, value);
    // box_reads compares the whole box with just these two texts, so any stray pixel inside it
    // fails the check.
    return box_reads(canvas, state.fonts, Rect{286, row_top(row), 389, lt},
                     {{Face::Text, label, 286, row_top(row), BODY_BROWN},
                      {Face::Text, value, value_x, row_top(row), BODY_BROWN}});
  }
};

TEST_F(CardTest, EveryRumourEndsAboveTheCardsFoot) {
  // One tally for each rumour rule, in rule order; night 5 as the self-test's tallies.
  const NightTally tallies[RUMOUR_COUNT] = {
      tally_of(1, {7, 0, 0, 0, 0}),
      tally_of(2, {5, 2, 0, 0, 0}),
      tally_of(3, {1, 6, 0, 0, 0}),
      tally_of(5, {0, 0, 0, 3, 1}, {true, false, false}),
      tally_of(5, {8, 0, 0, 0, 1}, {false, true, false}),
      tally_of(4, {0, 0, 0, 0, 1}, {false, false, true}),
      tally_of(5, {0, 0, 0, 1, 0}, {true, true, true}),
      tally_of(5, {8, 1, 1, 0, 0}, {true, false, true}),
      tally_of(5, {0, 0, 0, 0, 0}, {true, false, false}),
      tally_of(5, {0, 1, 0, 0, 0}, {false, true, false}),
      tally_of(5, {8, 0, 1, 0, 0}, {false, false, true}),
      tally_of(5, {8, 0, 0, 3, 1}),
      tally_of(5, {0, 1, 1, 3, 1}),
      tally_of(5, {0, 1, 1, 0, 1}),
      tally_of(5, {0, 1, 1, 3, 0}),
      tally_of(5, {3, 0, 0, 1, 0}),
      tally_of(5, {0, 1, 1, 0, 0}),
      tally_of(5, {0, 7, 0, 0, 0}),
      tally_of(5, {0, 0, 0, 0, 0}),
  };
  // Entry i must trigger rule i + 1. Each tally is measured with no canvas and then drawn, and
  // both must give the same foot.
  for (uint8_t i = 0; i < RUMOUR_COUNT; ++i) {
    const NightTally& t = tallies[i];
    // ASSERT stops the loop here, so a wrongly ordered table never reaches the layout checks.
    ASSERT_EQ(rumour_rule(t), i + 1);
    const int32_t measured = night_end_card(state.fonts, nullptr, t, 100.0f, 100.0f, 99999, 999999);
    EXPECT_LE(measured, CARD_WORDS_FOOT) << rumour_for(t);
    EXPECT_EQ(night_end_card(state.fonts, &canvas, t, 100.0f, 100.0f, 99999, 999999), measured)
        << "measured and drawn layouts differ for rule " << int(i + 1);
  }
  // One heading line, the columns, four rows of 28 and the rule, two rumour lines.
  EXPECT_EQ(night_end_card(state.fonts, nullptr, tallies[18], 0.0f, 0.0f, 0, 0),
            54 + 30 + 30 + 20 + 4 * 28 + 26 + 2 * 20);
}

// Each of the five columns shows its count in Bill above the grade's name in Text.
TEST_F(CardTest, GradeCountsAreRedWhenEarnedGreyWhenNot) {
  // Perfect, Shaky and Accidents are non-zero and should be red; Good and Botched are zero and
  // should be grey.
  const NightTally tally = tally_of(2, {3, 0, 12, 0, 1});
  draw_card(tally);
  const char* const names[] = {"Perfect", "Good", "Shaky", "Botched", "Accidents"};
  const char* const counts[] = {"3", "0", "12", "0", "1"};
  for (int32_t k = 0; k < 5; ++k) {
    // The column centres are 324, 401, 478, 555 and 632, each read in a 76-wide box centred on it.
    const int32_t x = 324 + 77 * k;
    const uint32_t colour = tally.grade_counts[size_t(k)] != 0 ? FRAME_RED : GREY_COUNT;
    EXPECT_TRUE(
        box_reads(canvas, state.fonts, Rect{x - 38, heading_foot() + 8, 76, lb},
                  {centred(state.fonts, Face::Bill, counts[k], x, heading_foot() + 8, colour)}))
        << names[k];
    // The name line sits one Bill line below the count line, with the same 8-pixel offset.
    EXPECT_TRUE(box_reads(
        canvas, state.fonts, Rect{x - 38, heading_foot() + lb + 8, 76, lt},
        {centred(state.fonts, Face::Text, names[k], x, heading_foot() + lb + 8, BODY_BROWN)}))
        << names[k];
  }
  // No kinds are passed, so the tally counts zero sabotages.
  EXPECT_TRUE(row_reads(0, "Sabotages", "0"));
}

TEST_F(CardTest, MetersShowTheirRoundedValueAndSignedChange) {
  struct Case {
    float meter;
    int16_t change;
    const char* value;
  };
  // Rounding goes to the nearest integer with ties to even, so 70.5 reads 70 and 71.5 reads 72.
  const Case cases[] = {{70.4f, 3, "70 of 100 (+3)"},
                        {70.4f, -12, "70 of 100 (-12)"},
                        {70.5f, 0, "70 of 100 (0)"},  // halves go to the even number
                        {71.5f, -100, "72 of 100 (-100)"}};
  for (const Case& c : cases) {
    NightTally tally = tally_of(1, {1, 0, 0, 0, 0});
    tally.standing_change = c.change;
    // The legend change is the negation of the standing change, so each case checks opposite
    // signs. For example, standing +3 gives legend -3, and standing -12 gives legend +12.
    tally.legend_change = int16_t(-c.change);
    draw_card(tally, c.meter, 100.0f, 0, 0);
    EXPECT_TRUE(row_reads(1, "Fennick's standing", c.value)) << c.value;
    // Only a positive legend change gets a "+"; to_string supplies the minus, and zero is written
    // bare.
    const std::string legend = std::string("100 of 100 (") + (c.change < 0 ? "+" : "") +
                               (c.change == 0 ? "0" : std::to_string(-c.change)) + ")";
    EXPECT_TRUE(row_reads(2, "The cellar's legend", legend)) << legend;
  }
  // A rule runs 4 pixels above row 1, separating the sabotages row from the meters, from x 286 to
  // 674.
  const int32_t rule_y = row_top(1) - 4;
  EXPECT_EQ(at(286, rule_y), 0x9D8F76u);
  EXPECT_EQ(at(674, rule_y), 0x9D8F76u);
  EXPECT_EQ(at(675, rule_y), PAPER);
}

TEST_F(CardTest, TakingsTonightCountFromTheNightsStartAndNeverGoNegative) {
  show.phase = Phase::NightEnd;
  show.night = show.night_number = 1;
  show.takings = 310;
  struct Case {
    uint64_t start;
    const char* value;
  };
  // Takings this week are 310. A start of 120 gives 310 - 120 = 190 tonight, while a start of 500
  // is past the takings and gives 0 rather than a wrapped unsigned value.
  for (const Case c :
       {Case{120, "190 tonight, 310 this week"}, Case{500, "0 tonight, 310 this week"}}) {
    state.memory.night_start_takings = c.start;
    // draw_night_end reads the night's starting takings from state.memory.
    draw_night_end(state, canvas, show, gesture);
    EXPECT_TRUE(row_reads(3, "Takings", c.value)) << c.value;
  }
}

TEST_F(CardTest, ButtonLeadsToTheNextNightOrTheWeeksEnd) {
  show.phase = Phase::NightEnd;
  // The pointer at (480, 392) lies inside the button rect {400, 372, 160, 40}, so the button is
  // drawn hovered.
  gesture.pointer_x = 480.0f;
  gesture.pointer_y = 392.0f;
  for (uint8_t night = 1; night <= 4; ++night) {
    show.night = show.night_number = night;
    fill_rect(canvas, 0, 0, 960, 540, MARKER);
    draw_night_end(state, canvas, show, gesture);
    // Redrawing the expected button changes nothing only if that exact button, with this rect,
    // label and hover state, is already there.
    Canvas again = canvas;  // drawing the expected button over it again changes nothing
    draw_button(state, again, gesture, Rect{400, 372, 160, 40},
                night < 4 ? "Next night" : "The week's end");
    EXPECT_EQ(again.pixels, canvas.pixels) << int(night);
  }
  // After the loop the canvas holds night 4's frame. These probes check the card's ink corner and
  // red inner line, then the button's ink edge and its hovered fill.
  EXPECT_EQ(at(250, 30), INK);
  EXPECT_EQ(at(258, 38), FRAME_RED);
  EXPECT_EQ(at(262, 42), FRAME_RED);
  EXPECT_EQ(at(400, 372), INK);
  EXPECT_EQ(at(402, 374), HOVER_PAPER);
}

struct EndingTest : CardTest {
  void draw_ending_at(Ending ending, uint64_t now) {
    show.phase = Phase::Ending;
    show.ending = ending;
    show.takings = 12345;
    // The scenes animate from memory.now_ms, so each probe sees a fixed moment in time.
    state.memory.now_ms = now;
    fill_rect(canvas, 0, 0, 960, 540, MARKER);
    draw_ending(state, canvas, show, gesture);
  }
};

TEST_F(EndingTest, SheetStandsOnItsFootAsTallAsItsSentences) {
  for (uint8_t e = 0; e < ENDING_COUNT; ++e) {
    const Ending ending = Ending(e);
    const auto& lines = ending_record(ending).lines;
    // The headline wraps at 560 in Bill, and the two body sentences wrap at 550 in Text.
    const int32_t headline = int32_t(wrap_text(state.fonts, Face::Bill, lines[0], 560).size());
    const int32_t body = int32_t(wrap_text(state.fonts, Face::Text, lines[1], 550).size() +
                                 wrap_text(state.fonts, Face::Text, lines[2], 550).size());
    // For example, one headline line and four body lines give 30 + 26 + 80 + 20 + 28 = 184, so the
    // sheet's top is at 470 - 184 = 286.
    const int32_t h = headline * lb + 26 + body * lt + lt + 28;
    const Rect sheet = ending_sheet_rect(state.fonts, ending);
    EXPECT_EQ(sheet, (Rect{180, 470 - h, 600, h})) << ending_name(ending);
    EXPECT_GE(sheet.y, LOWEST_SHEET_TOP) << ending_name(ending);

    draw_ending_at(ending, 0);
    EXPECT_EQ(at(180, sheet.y), INK);
    // This is the bottom-right corner at x + w - 1 and y + h - 1 = 469.
    EXPECT_EQ(at(779, 469), INK);
    EXPECT_EQ(at(188, sheet.y + 8), FRAME_RED);
    EXPECT_EQ(at(192, sheet.y + 12), FRAME_RED);
    // The footer is one Text line tall and sits 16 pixels above the sheet's foot.
    const int32_t footer_y = sheet.y + h - lt - 16;
    // The box spans 600 minus 14 on each side and is centred on 480.
    EXPECT_TRUE(box_reads(canvas, state.fonts, Rect{194, footer_y, 572, lt},
                          {centred(state.fonts, Face::Text, "Takings for the week: 12345", 480,
                                   footer_y, FRAME_RED)}))
        << ending_name(ending);
    Canvas again = canvas;
    // The button sits at y 476, just below the sheet's foot at 470.
    draw_button(state, again, gesture, Rect{400, 476, 160, 40}, "Back to the bill");
    EXPECT_EQ(again.pixels, canvas.pixels) << ending_name(ending);
  }
}

TEST_F(EndingTest, EachEndingHasItsScene) {
  struct Probe {
    Ending ending;
    int32_t x;
    int32_t y;
    uint32_t colour;
  };
  // At time 0: the first confetti piece at (200, 40), the second at (253, 51.9);
  // the bow at angle 0.15 with the head about (476.1, 143.5) and the hat about
  // (470.3, 175.8); the first cabbage falling from (250, 40).
  const Probe probes[] = {
      {Ending::TakeTheBow, 200, 40, 0xD2A43C},
      {Ending::TakeTheBow, 253, 51, 0xA8261E},
      {Ending::TakeTheBow, 440, 217, 0xB6976C},
      {Ending::TakeTheBow, 476, 143, 0xE2B48C},
      {Ending::TakeTheBow, 470, 178, 0x3A3A40},
      {Ending::TakeTheBow, 470, 190, 0xB8AE98},
      {Ending::Shouldered, 200, 40, 0xD2A43C},
      {Ending::Shouldered, 253, 51, 0xA8261E},
      {Ending::Shouldered, 440, 217, MARKER},
      {Ending::Cabbaged, 230, 216, 0x7FA24A},
      {Ending::Cabbaged, 271, 219, 0x7FA24A},
      {Ending::Cabbaged, 250, 40, 0x7FA24A},
      {Ending::Cabbaged, 250, 32, INK},
      {Ending::TheatreClosed, 168, 100, 0x50100E},
      {Ending::TheatreClosed, 172, 100, 0x6E1612},
      {Ending::TheatreClosed, 791, 195, 0x6E1612},
      {Ending::TheatreClosed, 792, 100, MARKER},
      {Ending::TheatreClosed, 400, 120, INK},
  };
  // Each probe redraws its ending at time 0 before reading a single pixel.
  for (const Probe& p : probes) {
    draw_ending_at(p.ending, 0);
    EXPECT_EQ(at(p.x, p.y), p.colour) << ending_name(p.ending) << " at " << p.x << ", " << p.y;
  }
  draw_ending_at(Ending::TheatreClosed, 0);
  EXPECT_TRUE(box_reads(canvas, state.fonts, Rect{402, 122, 156, 46},
                        {centred(state.fonts, Face::Bill, "CLOSED", 480, 130, HEADLINE_RED)}));

  // The bow moves with the clock: at 1100 ms sin(t / 700) is near 1, the lowest bow.
  draw_ending_at(Ending::TakeTheBow, 0);
  const Canvas upright = canvas;
  // At 1100 ms the bow is near its lowest, so the frame must differ from the upright one at time
  // 0.
  draw_ending_at(Ending::TakeTheBow, 1100);
  EXPECT_NE(upright.pixels, canvas.pixels);
}

TEST_F(EndingTest, NoEndingDrawsNothing) {
  show.phase = Phase::Ending;
  // The phase still says Ending, but with no ending chosen the canvas must stay all marker.
  show.ending.reset();
  fill_rect(canvas, 0, 0, 960, 540, MARKER);
  const Canvas before = canvas;
  draw_ending(state, canvas, show, gesture);
  EXPECT_EQ(before.pixels, canvas.pixels);
}

}  // namespace
