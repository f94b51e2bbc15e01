// A font small enough to know every pixel it draws, drawn tinted and
// scaled, clipped at the canvas's corner, and wrapped.
#include <algorithm>

#include "bot/self_test_checks.h"
#include "text/layout.h"

namespace {

// Every glyph is the whole 2 x 2 atlas, its top on the line's top, three
// pixels apart.
constexpr int32_t TEST_ADVANCE = 3;
constexpr int32_t TEST_ASCENT = 2;
constexpr int32_t TEST_LINE_HEIGHT = 3;
constexpr uint32_t TEST_ATLAS_SIDE = 2;

// "AB" at scale 2: two glyphs of two opaque atlas pixels, each four canvas pixels.
constexpr uint32_t TINT = 0x50A0F0;
constexpr uint32_t TINTED_PIXELS = 16;

uint32_t count_pixels(const Canvas& canvas, bool (*counts)(uint32_t)) {
  return uint32_t(std::count_if(canvas.pixels.begin(), canvas.pixels.end(), counts));
}

}  // namespace

Font glyph_test_font() {
  Font font;
  font.ascent = TEST_ASCENT;
  font.line_height = TEST_LINE_HEIGHT;
  font.aa = false;
  font.atlas = Picture{std::vector<uint8_t>(TEST_ATLAS_SIDE * TEST_ATLAS_SIDE * 4, 0),
                       TEST_ATLAS_SIDE, TEST_ATLAS_SIDE};
  for (size_t opaque : {0, 3}) std::fill_n(font.atlas.rgba.begin() + opaque * 4, 4, uint8_t(255));
  const auto add = [&font](uint32_t first, uint32_t last) {
    for (uint32_t code = first; code <= last; ++code) {
      font.glyphs.push_back(
          {code, {0, 0, TEST_ATLAS_SIDE, TEST_ATLAS_SIDE}, TEST_ADVANCE, 0, -TEST_ASCENT});
    }
  };
  add(32, 126);
  add(160, 255);
  build_code_map(font);
  return font;
}

CheckResult check_glyph_drawing(const Font& font) {
  Canvas wide = make_canvas(32, 16);
  draw_glyphs(wide, font, "AB", 1, 1, 2, TINT >> 16, (TINT >> 8) & 0xFF, TINT & 0xFF);
  if (count_pixels(wide, [](uint32_t p) { return p == TINT; }) != TINTED_PIXELS)
    return std::string("text pixel count/tint/scale");

  Canvas corner = make_canvas(2, 2);
  draw_glyphs(corner, font, "A", -1, -1, 1, 0xFF, 0xFF, 0xFF);
  if (count_pixels(corner, [](uint32_t p) { return p != 0; }) != 1)
    return std::string("text clipping");

  FontSet fonts;
  fonts.fonts[size_t(Face::Text)] = font;
  const std::vector<std::string> wrapped = wrap_text(fonts, Face::Text, "AB CD\nE", 6);
  if (wrapped != std::vector<std::string>{"AB", "CD", "E"}) return std::string("word wrap");
  return std::nullopt;
}

CheckResult check_glyphs(SelfTestContext&) {
  return check_glyph_drawing(glyph_test_font());
}
