// The title sheet (words, menu hover band, status line, event credit) and the
// credits sheet with and without the font licence line, with the pixel font.
#include "render/sheets/title_sheet.h"

#include <gtest/gtest.h>

#include <string>

#include "paper_prints.h"
#include "render/render_state.h"
#include "ui/gesture_state.h"
#include "ui/menu.h"

namespace {

// Filled over the whole canvas before each draw, so a pixel the sheet does not paint keeps this
// colour and fails any check that expects PAPER, INK or HOVER_PAPER.
constexpr uint32_t MARKER = 0x00FF00;
// Top row of the first menu band; the title words must end at or above it.
constexpr int32_t FIRST_MENU_BAND = 222;
// The width each credit text must fit in on one line, the same 440 the licence block is drawn with
// in the credits test.
constexpr int32_t CREDIT_LINE_WIDTH = 440;

struct TitleTest : ::testing::Test {
  RenderState state;  // no fonts: every text falls back to the pixel font
  Canvas canvas = make_canvas();
  MenuState menu;
  GestureState gesture;
  // Declared after state, so it is computed from state.fonts once state exists; members initialise
  // in declaration order.
  int32_t lt = line_height(state.fonts, Face::Text);

  // Pixels are row-major with a fixed stride of 960, so this reads only the full-size fixture
  // canvas and does no bounds check.
  uint32_t at(int32_t x, int32_t y) const { return canvas.pixels[size_t(y) * 960 + size_t(x)]; }

  // Repaints the whole 960 by 540 canvas with MARKER first, so each case in a loop starts from the
  // same canvas whatever the last draw left.
  void draw_title(float px, float py) {
    gesture.pointer_x = px;
    gesture.pointer_y = py;
    fill_rect(canvas, 0, 0, 960, 540, MARKER);
    draw_title_sheet(state, canvas, menu, gesture);
  }
  ::testing::AssertionResult status_reads(std::string_view text) const {
    // The status box runs from x 194 to 765, with its top at 386 and one text line high, and its
    // text is centred on x 480.
    return box_reads(canvas, state.fonts, Rect{194, 386, 572, lt},
                     {centred(state.fonts, Face::Text, text, 480, 386, FRAME_RED)});
  }
};

TEST_F(TitleTest, WordsEndAboveTheMenuAndMatchWhatIsDrawn) {
  // Passing nullptr measures without drawing and gives the bottom of the words; drawing onto a
  // real canvas must report the same bottom, so measuring and drawing cannot drift apart.
  const int32_t measured = title_words(state.fonts, nullptr);
  EXPECT_LE(measured, FIRST_MENU_BAND);
  fill_rect(canvas, 0, 0, 960, 540, PAPER);
  EXPECT_EQ(title_words(state.fonts, &canvas), measured);
  // One title line of 40 from 58 + 20, and each premise one line of 20.
  EXPECT_EQ(measured, 78 + 40 + 8 + 20 + 4 + 20 + 4);
  // The box from y 52 to 117 must read just the venue line at 52 and the title at 78, both centred
  // on x 480.
  EXPECT_TRUE(
      box_reads(canvas, state.fonts, Rect{194, 52, 572, 66},
                {centred(state.fonts, Face::Text, "Theatre Royal, Hoxton. Every night this week.",
                         480, 52, FRAME_RED),
                 centred(state.fonts, Face::BillLarge, "Gantrybell", 480, 78, HEADLINE_RED)}));
}

TEST_F(TitleTest, BandUnderThePointerIsHighlighted) {
  struct Case {
    float x;
    float y;
    int32_t band;  // -1: none
  };
  // Band j covers x 330 to 629 and y 222 + 40j to 255 + 40j, so x 629.9 is inside and x 630 or
  // 329.9 is outside. y 258 falls in the gap after band 0, y 262 starts band 1, and (-1, -1) lies
  // off the canvas.
  const Case cases[] = {{400, 262, 1},  {400, 258, -1},    {330, 222, 0},    {629.9f, 375.9f, 3},
                        {630, 300, -1}, {329.9f, 310, -1}, {480, 335.5f, 2}, {-1, -1, -1}};
  for (const Case& c : cases) {
    draw_title(c.x, c.y);
    for (int32_t j = 0; j < 4; ++j) {
      const uint32_t expected = j == c.band ? HOVER_PAPER : PAPER;
      // These are the top-left and bottom-right pixels of every band: only the hovered band
      // changes colour, and it changes corner to corner.
      EXPECT_EQ(at(330, 222 + 40 * j), expected) << c.x << ", " << c.y << " band " << j;
      EXPECT_EQ(at(629, 255 + 40 * j), expected) << c.x << ", " << c.y << " band " << j;
    }
    // A pixel just left of the bands and one in the gap below band 0 stay paper whatever the
    // pointer.
    EXPECT_EQ(at(329, 240), PAPER);
    EXPECT_EQ(at(480, 257), PAPER);  // between the bands
  }
}

TEST_F(TitleTest, MenuLinesReadTheirWords) {
  // The word is shown after "Music: " on the third line.
  menu.volume_word = "off";
  draw_title(-1, -1);
  // Band centres are at 239 + 40j, 17 pixels down each 34-pixel band. The first line uses the Bill
  // face in headline red and the rest use the Text face in body brown, each with its top half a
  // line height above the centre.
  const int32_t lb = line_height(state.fonts, Face::Bill);
  EXPECT_TRUE(box_reads(
      canvas, state.fonts, Rect{330, 222, 300, 34},
      {centred(state.fonts, Face::Bill, "Start the week", 480, 239 - lb / 2, HEADLINE_RED)}));
  const char* const lines[] = {"Credits", "Music: off", "Forget my progress"};
  for (int32_t j = 1; j <= 3; ++j) {
    const int32_t top = 239 - lt / 2 + 40 * j;
    EXPECT_TRUE(box_reads(canvas, state.fonts, Rect{330, 222 + 40 * j, 300, 34},
                          {centred(state.fonts, Face::Text, lines[j - 1], 480, top, BODY_BROWN)}))
        << lines[j - 1];
  }
}

TEST_F(TitleTest, StatusShowsTheMessageElseTheWeeksWorked) {
  menu.weeks_worked = 0;
  draw_title(-1, -1);
  // With no weeks worked and no message, the status box reads empty.
  EXPECT_TRUE(status_reads(""));

  menu.weeks_worked = 3;
  draw_title(-1, -1);
  EXPECT_TRUE(status_reads("Weeks worked so far: 3"));

  // A message takes the place of the weeks line whether or not any weeks were worked.
  for (uint32_t weeks : {0u, 3u}) {
    menu.weeks_worked = weeks;
    menu.status_message = "This week could not be saved.";
    draw_title(-1, -1);
    EXPECT_TRUE(status_reads("This week could not be saved.")) << weeks;
  }
}

TEST_F(TitleTest, EventCreditRunsAlongTheBottom) {
  draw_title(-1, -1);
  // The strip is the bottom 26 rows, y 514 to 539, in INK with the event credit at y 518.
  EXPECT_TRUE(box_reads(canvas, state.fonts, Rect{0, 514, 960, 26},
                        {centred(state.fonts, Face::Text, EVENT_CREDIT, 480, 518, HINT_TEXT)},
                        INK));
  // A canvas too short for the strip shows none of it.
  Canvas short_canvas = make_canvas(960, 514);
  // A height of 514 stops exactly where the strip would start.
  fill_rect(short_canvas, 0, 0, 960, 514, MARKER);
  draw_title_sheet(state, short_canvas, menu, gesture);
  EXPECT_NE(short_canvas.pixels[513 * 960 + 5], INK);
}

TEST_F(TitleTest, CreditsWhoseTextsAreOursKeepToOneLine) {
  for (std::string_view line : {SPONSOR_CREDIT, EVENT_CREDIT}) {
    // Checked both ways: the wrapper keeps each text to a single line, and its measured width is
    // within the limit.
    EXPECT_EQ(wrap_text(state.fonts, Face::Text, line, CREDIT_LINE_WIDTH).size(), 1u) << line;
    EXPECT_LE(measure_text(state.fonts, Face::Text, line), CREDIT_LINE_WIDTH) << line;
  }
}

TEST_F(TitleTest, CreditsAddTheLicenceLineOnlyWhenALicenceWasFound) {
  // The pointer at (480, 490) lies inside the Back button's rectangle, 400 to 559 across and 470
  // to 509 down.
  menu.credits_open = true;
  gesture.pointer_x = 480.0f;
  gesture.pointer_y = 490.0f;
  fill_rect(canvas, 0, 0, 960, 540, MARKER);
  draw_credits_sheet(state, canvas, menu, gesture);
  // This copy of the sheet without the licence is the base for the expected picture later on.
  const Canvas plain = canvas;
  // Fixed sample points expect ink, then frame red eight and twelve pixels further along the
  // diagonal.
  EXPECT_EQ(at(230, 170), INK);
  EXPECT_EQ(at(238, 178), FRAME_RED);
  EXPECT_EQ(at(242, 182), FRAME_RED);
  EXPECT_EQ(at(402, 472), HOVER_PAPER);  // the Back button under the pointer
  // Drawing the Back button again on a copy changes no pixel, so the sheet's button matches
  // draw_button with the same rectangle, label and pointer.
  Canvas again = canvas;
  draw_button(state, again, gesture, Rect{400, 470, 160, 40}, "Back");
  EXPECT_EQ(again.pixels, canvas.pixels);

  // Heading 196..226, the title from 234, the promises line two lines from 256,
  // the sponsor from 298 and the event credit from 320 to 340; the licence 8 below.
  const int32_t licence_top = 348;
  // Without a licence, the area from the licence's top down to y 387 reads as empty.
  EXPECT_TRUE(box_reads(canvas, state.fonts, Rect{244, licence_top, 472, 387 - licence_top}, {}));

  // Drawn again over the same canvas without clearing, so the result must equal the plain sheet
  // with only the licence block added at y 348 and width 440.
  state.licence_notice = true;
  draw_credits_sheet(state, canvas, menu, gesture);
  Canvas expected = plain;
  draw_centred_block(expected, state.fonts, Face::Text,
                     "Rye and Old Standard TT: SIL Open Font License 1.1, licence files in the "
                     "data folder",
                     480, licence_top, 440, BODY_BROWN);
  EXPECT_EQ(expected.pixels, canvas.pixels);
}

}  // namespace
