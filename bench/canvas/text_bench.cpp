// Drawing a 100-character line of text, with the pixel font, with a delivered-style font and
// with the baked faces.
#include <benchmark/benchmark.h>

#include <optional>
#include <string>

#include "main/delivery/delivery.h"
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

// The faces scripts/build_delivery.sh bakes, read from the game folder next to
// the program as the game reads them; skipped when there is no delivery.
const FontSet* baked_fonts() {
  static const std::optional<FontSet> fonts = []() -> std::optional<FontSet> {
    DeliveryReport report = open_delivery(GANTRYBELL_GAME_FOLDER);
    FontSet set = load_fonts(report);
    if (font_count(set) != FACE_COUNT) return std::nullopt;
    return set;
  }();
  return fonts ? &*fonts : nullptr;
}

void BM_draw_text_100_baked_face(benchmark::State& state, Face face) {
  const FontSet* fonts = baked_fonts();
  if (!fonts) {
    state.SkipWithError("no delivery next to the program: run scripts/build_delivery.sh");
    return;
  }
  Canvas& canvas = bench_canvas();
  for (auto _ : state) {
    draw_text(canvas, *fonts, face, hundred_characters(), 4, 260, 0xF0E0C0);
    benchmark::ClobberMemory();
  }
}
BENCHMARK_CAPTURE(BM_draw_text_100_baked_face, text, Face::Text);
BENCHMARK_CAPTURE(BM_draw_text_100_baked_face, bill, Face::Bill);

// Start-up's share: the four baked faces read, decoded and validated.
void BM_load_baked_faces(benchmark::State& state) {
  if (!baked_fonts()) {
    state.SkipWithError("no delivery next to the program: run scripts/build_delivery.sh");
    return;
  }
  for (auto _ : state) {
    DeliveryReport report = open_delivery(GANTRYBELL_GAME_FOLDER);
    benchmark::DoNotOptimize(load_fonts(report));
  }
}
BENCHMARK(BM_load_baked_faces)->Unit(benchmark::kMillisecond);
