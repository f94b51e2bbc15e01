// Small fonts built in the tests: descriptions as JSON, atlases as pictures and PNG bytes.
#pragma once

#include <cstdint>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "render/canvas/canvas.h"
#include "render/canvas/png.h"
#include "text/font.h"

namespace test_fonts {

// 32..126 then 160..255.
inline std::vector<uint32_t> font_codes() {
  std::vector<uint32_t> codes;
  for (uint32_t c = 32; c <= 126; ++c) codes.push_back(c);
  for (uint32_t c = 160; c <= 255; ++c) codes.push_back(c);
  return codes;
}

// The 2 x 2 atlas: opaque white at (0, 0) and (1, 1), clear elsewhere.
inline Picture diagonal_atlas() {
  Picture atlas{std::vector<uint8_t>(16, 0), 2, 2};
  for (int i : {0, 3}) {
    for (int c = 0; c < 4; ++c) atlas.rgba[i * 4 + c] = 255;
  }
  return atlas;
}

// The description of the diagonal test font: every glyph uv (0, 0, 2, 2),
// advance 3, bearingX 0, bearingY -2; ascent 2, lineHeight 3, no "aa".
inline nlohmann::json diagonal_description() {
  nlohmann::json glyphs = nlohmann::json::array();
  for (uint32_t code : font_codes()) {
    glyphs.push_back(
        {{"code", code}, {"uv", {0, 0, 2, 2}}, {"advance", 3}, {"bearingX", 0}, {"bearingY", -2}});
  }
  return {{"schema", "desk.font/1"},
          {"ascent", 2},
          {"lineHeight", 3},
          {"atlasSize", {2, 2}},
          {"glyphs", glyphs}};
}

inline std::vector<uint8_t> diagonal_png() {
  return encode_png(diagonal_atlas());
}

// The diagonal font as loaded from its files.
inline Font diagonal_font() {
  FontResult result = decode_font(diagonal_png(), diagonal_description().dump());
  return result.font ? *result.font : Font{};
}

// A font made in memory whose glyphs all advance `advance`, the space `space`;
// its atlas is a single clear pixel.
inline Font even_font(int32_t advance, int32_t space) {
  Font font;
  font.ascent = 8;
  font.line_height = 12;
  font.atlas = Picture{std::vector<uint8_t>(4, 0), 1, 1};
  for (uint32_t code : font_codes()) {
    font.glyphs.push_back({code, {0, 0, 1, 1}, code == 32 ? space : advance, 0, -1});
  }
  build_code_map(font);
  return font;
}

}  // namespace test_fonts
