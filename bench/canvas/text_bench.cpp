// Drawing a 100-character line of text, with the pixel font and with a delivered-style font.
#include <benchmark/benchmark.h>

#include <string>

#include "scenes.h"
#include "text/layout.h"

namespace {

const std::string& hundred_characters() {
  static const std::string line =
      "The Great Ambrose Fennick begs the indulgence of the house for a moment: the lady "
      "WILL reappear! Oh!";
  return line;
}

// A face like the delivered ones: 16 x 16 cells, a coverage mask with soft
// edges, advance 9, glyphs 9 x 13 standing on the baseline.
const FontSet& delivered_style_fonts() {
  static const FontSet fonts = [] {
    Font font;
    font.ascent = 13;
    font.line_height = 18;
    font.aa = true;
    font.atlas = Picture{std::vector<uint8_t>(256 * 208 * 4), 256, 208};
    for (size_t i = 0; i < font.atlas.rgba.size() / 4; ++i) {
      const size_t x = i % 256, y = i / 256;
      const uint8_t coverage = uint8_t((x * 37 + y * 91) % 7 < 3 ? 255 : (x + y) % 5 * 40);
      font.atlas.rgba[i * 4 + 0] = font.atlas.rgba[i * 4 + 1] = font.atlas.rgba[i * 4 + 2] = 255;
      font.atlas.rgba[i * 4 + 3] = coverage;
    }
    uint32_t index = 0;
    for (uint32_t code = 32; code <= 255; ++code) {
      if (code > 126 && code < 160) continue;
      font.glyphs.push_back({code, {(index % 16) * 16, (index / 16) * 16, 9, 13}, 9, 0, -13});
      ++index;
    }
    build_code_map(font);
    FontSet set;
    set.fonts[size_t(Face::Text)] = std::move(font);
    return set;
  }();
  return fonts;
}

void BM_draw_text_100_pixel_font(benchmark::State& state) {
  Canvas& canvas = bench_canvas();
  const FontSet none;
  for (auto _ : state) {
    draw_text(canvas, none, Face::Text, hundred_characters(), 4, 260, 0xF0E0C0);
    benchmark::ClobberMemory();
  }
}
BENCHMARK(BM_draw_text_100_pixel_font);

void BM_draw_text_100_delivered_style_font(benchmark::State& state) {
  Canvas& canvas = bench_canvas();
  for (auto _ : state) {
    draw_text(canvas, delivered_style_fonts(), Face::Text, hundred_characters(), 4, 260, 0xF0E0C0);
    benchmark::ClobberMemory();
  }
}
BENCHMARK(BM_draw_text_100_delivered_style_font);

}  // namespace
