// Text layout: glyph drawing, measuring, wrapping, centred blocks, bill fitting and face fallbacks.
#include "text/layout.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "test_fonts.h"
#include "text/pixel_font.h"

using namespace test_fonts;
using Lines = std::vector<std::string>;

namespace {

size_t count_of(const Canvas& canvas, uint32_t colour) {
  size_t n = 0;
  // Pixels are packed 0xRRGGBB, as the expected colours show.
  for (uint32_t p : canvas.pixels) n += p == colour;
  return n;
}

uint32_t at(const Canvas& canvas, uint32_t x, uint32_t y) {
  // Row-major storage; the size_t cast keeps y * width from overflowing 32 bits.
  return canvas.pixels[size_t(y) * canvas.width + x];
}

FontSet with(Face face, const Font& font) {
  // Only the given face is filled; the others stay empty.
  FontSet fonts;
  fonts.fonts[size_t(face)] = font;
  return fonts;
}

TEST(DrawGlyphs, DiagonalFontPixelsTintScaleAndClipping) {
  const Font font = diagonal_font();
  ASSERT_EQ(font.glyphs.size(), 191u);
  Canvas canvas = make_canvas(32, 16);
  // Advance 3 at scale 2 moves the pen 6 per glyph, so it ends at 1 + 6 + 6 = 13. Each glyph's two
  // white atlas pixels become 2 x 2 blocks: 2 x 2 x 4 = 16 tinted pixels.
  EXPECT_EQ(draw_glyphs(canvas, font, "AB", 1, 1, 2, 0x50, 0xA0, 0xF0), 13);
  EXPECT_EQ(count_of(canvas, 0x50A0F0), 16u);
  EXPECT_EQ(count_of(canvas, 0), 32u * 16 - 16);
  // Two 2 x 2 blocks per glyph, the glyphs 6 pixels apart.
  for (uint32_t x0 : {1u, 7u}) {
    // The second glyph starts at 1 + 6 = 7. The checks walk the diagonal of the two blocks.
    EXPECT_EQ(at(canvas, x0, 1), 0x50A0F0u);
    EXPECT_EQ(at(canvas, x0 + 1, 2), 0x50A0F0u);
    EXPECT_EQ(at(canvas, x0 + 2, 3), 0x50A0F0u);
    EXPECT_EQ(at(canvas, x0 + 3, 4), 0x50A0F0u);
    EXPECT_EQ(at(canvas, x0 + 2, 1), 0u);
  }

  Canvas tiny = make_canvas(2, 2);
  // At scale 1 from (-1, -1), atlas pixel (0, 0) falls off the canvas and (1, 1) lands at (0, 0).
  draw_glyphs(tiny, font, "A", -1, -1, 1, 0xFF, 0xFF, 0xFF);
  EXPECT_EQ(tiny.pixels, (std::vector<uint32_t>{0xFFFFFF, 0, 0, 0}));

  // A line feed returns to x, one scaled line down; the pen ends on the last line.
  Canvas two = make_canvas(32, 16);
  // The pen ends after B at 1 + 6 = 7. B moves down by lineHeight 3 x scale 2 = 6, so its first
  // pixel is at y 7.
  EXPECT_EQ(draw_glyphs(two, font, "A\nB", 1, 1, 2, 0x50, 0xA0, 0xF0), 7);
  EXPECT_EQ(at(two, 1, 7), 0x50A0F0u);
  EXPECT_EQ(count_of(two, 0x50A0F0), 16u);
}

TEST(DrawGlyphs, BlendsTheAtlasInIntegers) {
  Font font = diagonal_font();
  font.atlas.rgba = {200, 100, 50, 128, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0};
  Canvas canvas = make_canvas(4, 4);
  canvas.pixels.assign(16, 0x323232);  // 50 in every channel
  draw_glyphs(canvas, font, "A", 0, 0, 1, 100, 100, 100);
  // ((S * T / 255) * a + P * (255 - a)) / 255 with S = 200, 100, 50.
  EXPECT_EQ(at(canvas, 0, 0), 0x402C22u);
  // With aa set, the atlas colour is ignored and only its alpha weights the tint.
  font.aa = true;  // (T * a + P * (255 - a)) / 255 = 75
  canvas.pixels.assign(16, 0x323232);
  draw_glyphs(canvas, font, "A", 0, 0, 1, 100, 100, 100);
  EXPECT_EQ(at(canvas, 0, 0), 0x4B4B4Bu);
  // Full coverage paints the tint whatever lies below.
  Font mask = diagonal_font();
  mask.aa = true;
  Canvas grey = make_canvas(32, 16);
  grey.pixels.assign(grey.pixels.size(), 0x777777);
  draw_glyphs(grey, mask, "AB", 1, 1, 2, 0x50, 0xA0, 0xF0);
  // The white atlas pixels have alpha 255, so P * (255 - a) vanishes and the grey under all 16
  // pixels is replaced.
  EXPECT_EQ(count_of(grey, 0x50A0F0), 16u);
}

TEST(Faces, FallBackToTheTextFontThenThePixelFont) {
  const Font text = even_font(10, 5);
  const FontSet only_text = with(Face::Text, text);
  // Pointer identity shows BillSmall borrows the Text font itself, while Bill and BillLarge get
  // nullptr.
  EXPECT_EQ(serving_font(only_text, Face::BillSmall), &*only_text.fonts[size_t(Face::Text)]);
  EXPECT_EQ(serving_font(only_text, Face::Bill), nullptr);
  EXPECT_EQ(serving_font(only_text, Face::BillLarge), nullptr);
  // 12 is even_font's line height, taken from the Text font serving BillSmall.
  EXPECT_EQ(line_height(only_text, Face::BillSmall), 12);
  const FontSet none;
  const int32_t heights[] = {30, 20, 40, 20};
  // With no fonts, each face has a fixed line height, listed by enumerator value.
  for (size_t f = 0; f < FACE_COUNT; ++f) EXPECT_EQ(line_height(none, Face(f)), heights[f]);
}

TEST(MeasureText, FontAdvancesAndPixelFontSpans) {
  const FontSet none;
  const FontSet font = with(Face::Bill, even_font(10, 5));
  EXPECT_EQ(measure_text(none, Face::Bill, ""), 0);
  EXPECT_EQ(measure_text(font, Face::Bill, ""), 0);
  // Pixel-font widths span from the first glyph's left edge to the last glyph's right edge. At
  // Bill, an advance of 18 and a glyph width of 15 give 18 + 18 + 15 = 51.
  EXPECT_EQ(measure_text(none, Face::Bill, "ABC"), 51);
  // At Text the advance is 7 and the width 5: 7 + 7 + 5 = 19.
  EXPECT_EQ(measure_text(none, Face::Text, "ABC"), 19);
  EXPECT_EQ(measure_text(none, Face::Text, "\xC3\xA9"), 5);  // one character
  // With a font, advances are summed: 10 + 5 + 10.
  EXPECT_EQ(measure_text(font, Face::Bill, "a b"), 25);
  // "é", a line feed and the euro sign each count one glyph ("?" for the last two).
  EXPECT_EQ(measure_text(font, Face::Bill, "\xC3\xA9\n\xE2\x82\xAC"), 30);
  // Saturating at the signed limit.
  Font wide = even_font(4096, 4096);
  // 600000 x 4096 is about 2.46e9, past INT32_MAX.
  EXPECT_EQ(measure_text(with(Face::Text, wide), Face::Text, std::string(600000, 'w')), INT32_MAX);
}

TEST(WrapText, ParagraphsWordsAndWhiteSpace) {
  const FontSet none;
  const struct {
    const char* text;
    int32_t width;
    Lines lines;
  } cases[] = {
      {"a\n\nb", 500, {"a", "", "b"}},
      {"a\n", 500, {"a", ""}},
      {"   ", 500, {""}},
      {"", 500, {""}},
      {"one  two", 500, {"one two"}},
      {"  one \t two\r ", 500, {"one two"}},
      {"one\xE3\x80\x80two\xC2\xA0three", 500, {"one two three"}},  // U+3000, U+00A0
      {"abc de", 20, {"abc", "de"}},  // capacity 2: a long word stands alone
      {"a b c", 5, {"a", "b", "c"}},  // at least one character a line
      {"ab cd ef", 41, {"ab cd", "ef"}},
  };
  // Runs of white space collapse to one space and leading or trailing runs vanish. Empty text
  // still yields one empty line, and a trailing line feed adds an empty line.
  for (const auto& c : cases) {
    EXPECT_EQ(wrap_text(none, Face::Text, c.text, c.width), c.lines) << c.text << " @" << c.width;
  }
}

TEST(WrapText, WithAFontWordsBreakBetweenCharacters) {
  const FontSet font = with(Face::Text, even_font(10, 5));
  const struct {
    const char* text;
    int32_t width;
    Lines lines;
  } cases[] = {
      {"aaa bbb", 64, {"aaa", "bbb"}},  // 30 + 5 + 30 = 65 is over
      {"aaa bbb", 65, {"aaa bbb"}},
      {"aaaaaaaaaa", 35, {"aaa", "aaa", "aaa", "a"}},
      {"ab", 3, {"a", "b"}},  // one character is never refused
      {"x yyyyy", 32, {"x", "yyy", "yy"}},
      {"a\n\nb", 100, {"a", "", "b"}},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(wrap_text(font, Face::Text, c.text, c.width), c.lines) << c.text << " @" << c.width;
  }
  // With advance 3, "AB" = 6 fits width 6 but "AB CD" = 15 does not.
  EXPECT_EQ(wrap_text(with(Face::Text, diagonal_font()), Face::Text, "AB CD\nE", 6),
            (Lines{"AB", "CD", "E"}));
}

TEST(DrawCentredBlock, CentresEachLineAndReturnsTheYBelow) {
  const FontSet none;
  Canvas canvas = make_canvas(200, 100);
  // Empty text still takes one Text line: 10 + 20 = 30.
  EXPECT_EQ(draw_centred_block(canvas, none, Face::Text, "", 100, 10, 150, 0xFFFFFF), 30);
  EXPECT_EQ(count_of(canvas, 0xFFFFFF), 0u);
  // "ABC" measures 19: drawn from 100 - 9; the second line one line height lower.
  EXPECT_EQ(draw_centred_block(canvas, none, Face::Text, "ABC\nI", 100, 10, 150, 0xFFFFFF), 50);
  Canvas expected = make_canvas(200, 100);
  draw_text(expected, none, Face::Text, "ABC", 91, 10, 0xFFFFFF);
  draw_text(expected, none, Face::Text, "I", 98, 30, 0xFFFFFF);
  EXPECT_EQ(canvas.pixels, expected.pixels);
}

TEST(FitBill, ChoosesTheBiggestFaceThatFits) {
  const FontSet none;
  const std::string two_bill_lines = "The Vanishing Lady of Limehouse and her cage";
  const std::string needs_small =
      "The Great Fennick will saw a volunteer in half and then, with the house's kind "
      "permission, put her together";
  const std::string needs_four =
      "Ladies and gentlemen, tonight the Great Ambrose Fennick will make a full-grown "
      "elephant disappear from this very stage, produce a flock of doves from a borrowed "
      "hat, float a lady above the footlights and escape a locked and chained cage while "
      "submerged, all without mirrors";
  // The expected faces show the order tried: Bill, then BillSmall, then Text.
  const FittedBill bill = fit_bill(none, two_bill_lines);
  EXPECT_EQ(bill.face, Face::Bill);
  EXPECT_EQ(bill.lines.size(), 2u);
  const FittedBill small = fit_bill(none, needs_small);
  EXPECT_EQ(small.face, Face::BillSmall);
  EXPECT_EQ(small.lines, wrap_text(none, Face::BillSmall, needs_small, BILL_WIDTH));
  const FittedBill text = fit_bill(none, needs_four);
  EXPECT_EQ(text.face, Face::Text);
  EXPECT_EQ(text.lines.size(), 4u);
  // One word too wide for a Bill line (40 * 18 - 3 = 717) fits BillSmall.
  EXPECT_EQ(fit_bill(none, std::string(40, 'W')).face, Face::BillSmall);
  // With only the Text font, BillSmall is set in it.
  const FontSet text_font = with(Face::Text, even_font(10, 5));
  const FittedBill served = fit_bill(text_font, needs_small);
  EXPECT_EQ(served.face, Face::BillSmall);
  // The lines are wrapped with the Text font at BILL_WIDTH.
  EXPECT_EQ(served.lines, wrap_text(text_font, Face::Text, needs_small, BILL_WIDTH));
}

TEST(PixelText, LetterAAndItsDots) {
  const FontSet none;
  Canvas text = make_canvas(40, 40);
  draw_text(text, none, Face::Text, "A", 0, 0, 0xFFFFFF);
  // At Text, "A" covers 36 pixels, its top two rows starting at y 2.
  EXPECT_EQ(count_of(text, 0xFFFFFF), 36u);
  for (uint32_t x = 1; x <= 3; ++x) {
    EXPECT_EQ(at(text, x, 2), 0xFFFFFFu);
    EXPECT_EQ(at(text, x, 3), 0xFFFFFFu);
  }
  for (uint32_t y = 4; y <= 15; ++y) EXPECT_EQ(at(text, 0, y), 0xFFFFFFu);
  EXPECT_EQ(at(text, 0, 3), 0u);

  Canvas bill = make_canvas(40, 40);
  draw_text(bill, none, Face::Bill, "A", 0, 0, 0xFFFFFF);
  // At Bill, the same letter covers 162 pixels, spanning rows 3 to 23.
  EXPECT_EQ(count_of(bill, 0xFFFFFF), 162u);
  uint32_t top = 40, bottom = 0;
  for (uint32_t y = 0; y < 40; ++y) {
    for (uint32_t x = 0; x < 40; ++x) {
      if (at(bill, x, y) == 0xFFFFFF) top = std::min(top, y), bottom = std::max(bottom, y);
    }
  }
  EXPECT_EQ(top, 3u);
  EXPECT_EQ(bottom, 23u);
}

TEST(PixelText, QuestionMarksSpacesAndClipping) {
  const FontSet none;
  const auto drawn = [&](Face face, const std::string& s, int32_t x) {
    Canvas canvas = make_canvas(120, 40);
    draw_text(canvas, none, face, s, x, 0, 0xFFFFFF);
    return canvas.pixels;
  };
  // In the pixel font a line feed draws as "?" rather than breaking the line.
  EXPECT_EQ(drawn(Face::Text, "a\nb", 0), drawn(Face::Text, "a?b", 0));
  EXPECT_EQ(drawn(Face::Text, "\xC3\xA9", 0), drawn(Face::Text, "?", 0));
  // A space moves the Text pen by its advance of 7.
  EXPECT_EQ(drawn(Face::Text, " A", 0), drawn(Face::Text, "A", 7));
  EXPECT_EQ(pixel_glyph(U'\t'), pixel_glyph(U'?'));
  // The table starts at the space, so '~' (126) is entry 126 - 32 = 94.
  EXPECT_EQ(pixel_glyph(U'~'), PIXEL_GLYPHS[94]);
  // Starting left of the canvas loses whole blocks; what remains is unchanged.
  const std::vector<uint32_t> whole = drawn(Face::Bill, "MW", 0);
  const std::vector<uint32_t> cut = drawn(Face::Bill, "MW", -10);
  for (uint32_t y = 0; y < 40; ++y) {
    for (uint32_t x = 0; x + 10 < 120; ++x) EXPECT_EQ(cut[y * 120 + x], whole[y * 120 + x + 10]);
  }
  // Far-off positions draw nothing and do not wrap around.
  EXPECT_EQ(drawn(Face::BillLarge, "FAR", INT32_MAX - 5), drawn(Face::BillLarge, "", 0));
  EXPECT_EQ(drawn(Face::BillLarge, "FAR", INT32_MIN), drawn(Face::BillLarge, "", 0));
}

TEST(PixelText, GlyphTableBytes) {
  // Spot checks against the table: space, "A", "g", "~"; bit 7 is never set.
  EXPECT_EQ(PIXEL_GLYPHS[0], (std::array<uint8_t, 5>{0, 0, 0, 0, 0}));
  EXPECT_EQ(pixel_glyph(U'A'), (std::array<uint8_t, 5>{0x7E, 0x11, 0x11, 0x11, 0x7E}));
  EXPECT_EQ(pixel_glyph(U'g'), (std::array<uint8_t, 5>{0x0C, 0x52, 0x52, 0x52, 0x3E}));
  EXPECT_EQ(pixel_glyph(U'~'), (std::array<uint8_t, 5>{0x02, 0x01, 0x02, 0x04, 0x02}));
  size_t sum = 0;
  for (const auto& glyph : PIXEL_GLYPHS) {
    for (uint8_t column : glyph) {
      EXPECT_EQ(column & 0x80, 0);
      sum += column;
    }
  }
  // A total over every column byte pins the whole table against any change.
  EXPECT_EQ(sum, 21997u);
}

}  // namespace
