// Font description and atlas: a font that loads obeys every rule and draws every code safely.
//
// Input: the description's text, a zero byte, then the atlas PNG.
#include <algorithm>
#include <climits>
#include <cstring>
#include <nlohmann/json.hpp>

#include "fuzz_support.h"
#include "render/canvas/png.h"
#include "text/font.h"
#include "text/layout.h"

namespace fs = std::filesystem;
using nlohmann::json;

namespace {

// Glyph i must carry code 32 + i for the first 95 glyphs and 65 + i after them, so index 94 gives
// 126 and index 95 jumps to 160; codes 127 to 159 never appear, which matches the `listed` test in
// check_rules.
uint32_t expected_code(size_t index) {
  return index < 95 ? uint32_t(32 + index) : uint32_t(65 + index);
}

// Checks the properties any font that decode_font returns must hold. A single broken rule aborts
// through FUZZ_CHECK, so libFuzzer keeps the input.
void check_rules(const Font& font) {
  const uint64_t w = font.atlas.width, h = font.atlas.height;
  // Width and height are widened to 64 bits first, so w * h * 4 cannot wrap before the comparison.
  FUZZ_CHECK(font.atlas.rgba.size() == w * h * 4);
  FUZZ_CHECK(font.line_height >= 1);
  FUZZ_CHECK(font.glyphs.size() == FONT_GLYPH_COUNT);
  for (size_t i = 0; i < font.glyphs.size(); ++i) {
    const Glyph& g = font.glyphs[i];
    FUZZ_CHECK(g.code == expected_code(i));
    // Written as uv[0] <= w and uv[2] <= w - uv[0] rather than uv[0] + uv[2] <= w, so the sum
    // cannot wrap. With w = 24 and uv {20, _, 5, _}, 5 > 24 - 20 fails.
    FUZZ_CHECK(g.uv[0] <= w && g.uv[2] <= w - g.uv[0]);
    FUZZ_CHECK(g.uv[1] <= h && g.uv[3] <= h - g.uv[1]);
    // The unsigned cast makes one test cover both ends, because a negative advance wraps to a
    // value far above 4096.
    FUZZ_CHECK(uint32_t(g.advance) <= 4096);
    // The bearing goes through int64_t before std::abs, so a bearing of INT32_MIN does not
    // overflow abs.
    FUZZ_CHECK(uint64_t(std::abs(int64_t(g.bearing_x))) <= w);
    FUZZ_CHECK(uint64_t(std::abs(int64_t(g.bearing_y))) <= h);
  }
  // All 256 byte values are checked. A code with a glyph must map to the glyph holding that code,
  // and every other code must map to QUESTION_GLYPH.
  for (uint32_t c = 0; c < 256; ++c) {
    const bool listed = (c >= 32 && c <= 126) || c >= 160;
    const uint8_t index = font.code_map[c];
    FUZZ_CHECK(listed ? font.glyphs[index].code == c : index == QUESTION_GLYPH);
  }
}

// Every code below 256, one above, and a byte that is not UTF-8.
std::string every_code() {
  // Builds UTF-8 text holding every code 0 to 255 in order, so drawing meets each entry of
  // code_map once.
  std::string text;
  for (uint32_t c = 0; c < 256; ++c) {
    if (c < 0x80) {
      text.push_back(char(c));
    } else {
      // Codes from 0x80 up take two bytes. For example, 0xE9 becomes 0xC3 then 0xA9.
      text.push_back(char(0xC0 | (c >> 6)));
      text.push_back(char(0x80 | (c & 0x3F)));
    }
  }
  // Adds a three-byte sequence for a code above 255, then a lone 0xFF, which can never start a
  // UTF-8 sequence.
  return text + "\xE2\x82\xAC\xFF";
}

void check_drawing(const Font& font) {
  // The canvas and the text are built once per process and reused on every run; the final check
  // only reads the top byte of each pixel.
  static Canvas canvas = make_canvas();
  static const std::string text = every_code();
  // reach adds the largest advance check_rules allows to the line height, so -reach starts the
  // text that far before the edge.
  const int32_t reach = font.line_height + 4096;
  // The positions cover the edges of the canvas, its middle and the int32 extremes, where adding
  // offsets and advances to the start position could overflow.
  const int32_t xs[] = {INT32_MIN, -reach, -1, 0, 480, 959, 960, INT32_MAX - 1};
  const int32_t ys[] = {INT32_MIN, -reach, -1, 0, 539, 540, INT32_MAX};
  for (const int32_t x : xs) {
    for (const int32_t y : ys) {
      for (const int32_t scale : {1, 3}) draw_glyphs(canvas, font, text, x, y, scale, 250, 200, 9);
    }
  }
  FontSet fonts;
  // Every face in the set gets the fuzzed font, so draw_text, draw_centred_block, measure_text and
  // fit_bill all use it whichever Face they name.
  for (auto& face : fonts.fonts) face = font;
  draw_text(canvas, fonts, Face::Bill, text, -5, 530, 0xFFFFFFFF);
  draw_centred_block(canvas, fonts, Face::Text, text, 950, 500, 120, 0x123456);
  (void)measure_text(fonts, Face::BillSmall, text);
  (void)fit_bill(fonts, "The Great Fennick saws the lady in half, twice nightly");
  // The top byte of a pixel is never written.
  for (const uint32_t pixel : canvas.pixels) FUZZ_CHECK((pixel >> 24) == 0);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view input = fuzz::as_text(data, size);
  // find returns npos when there is no zero byte, and min turns that into the input size, so the
  // whole input becomes the description.
  const size_t split = std::min(input.find('\0'), input.size());
  const std::string_view description = input.substr(0, split);
  // split + 1 is clamped, so input with no zero byte, or with one as its last byte, gives an empty
  // PNG.
  const std::string_view png = input.substr(std::min(split + 1, input.size()));
  const FontResult result =
      decode_font(std::span(reinterpret_cast<const uint8_t*>(png.data()), png.size()), description);
  // A refused font must come with a reason.
  if (!result.font) {
    FUZZ_CHECK(!result.error.empty());
    return 0;
  }
  check_rules(*result.font);
  check_drawing(*result.font);
  return 0;
}

// --- seeds ------------------------------------------------------------------

namespace {

// Holds an atlas and its description; write_font joins them into the zero-separated input the fuzz
// target reads.
struct SeedFont {
  Picture atlas;
  json description;
};

// An atlas of little coloured squares, every glyph its own cell, spacing and
// bearings pushed to the limits the rules allow.
SeedFont cells_font(bool aa) {
  SeedFont font;
  // A 24 x 12 atlas holds 6 x 3 cells of 4 x 4 pixels.
  font.atlas = {std::vector<uint8_t>(24 * 12 * 4), 24, 12};
  for (size_t i = 0; i < font.atlas.rgba.size(); ++i) font.atlas.rgba[i] = uint8_t(i * 37 + i / 7);
  json glyphs = json::array();
  for (size_t i = 0; i < FONT_GLYPH_COUNT; ++i) {
    // Glyph 0 sits exactly on the 4096 advance ceiling; the rest advance 0 to 6.
    const int32_t advance = i == 0 ? 4096 : int32_t(i % 7);
    // -24 and -12 equal the atlas width and height, the largest magnitudes check_rules accepts.
    const int32_t bearing_x = i % 3 == 0 ? -24 : int32_t(i % 5);
    const int32_t bearing_y = i % 4 == 0 ? -12 : 12 - int32_t(i % 13);
    // uv is column, row, width, height. Glyph 7 gets {4, 4, 4, 4}, and every even glyph gets a
    // zero height.
    glyphs.push_back({{"code", expected_code(i)},
                      {"uv", {(i % 6) * 4, (i / 6 % 3) * 4, 4, i % 2 ? 4 : 0}},
                      {"advance", advance},
                      {"bearingX", bearing_x},
                      {"bearingY", bearing_y}});
  }
  font.description = {{"schema", "desk.font/1"}, {"ascent", 9}, {"lineHeight", 12},
                      {"atlasSize", {24, 12}},   {"aa", aa},    {"glyphs", glyphs}};
  return font;
}

// The smallest font there is: a 2 x 2 atlas every glyph uses whole.
SeedFont diagonal_font() {
  SeedFont font;
  // Only pixels 0 and 3, the diagonal, are set to 255 in all four channels.
  font.atlas = {std::vector<uint8_t>(16, 0), 2, 2};
  for (const int i : {0, 3}) std::memset(&font.atlas.rgba[i * 4], 255, 4);
  json glyphs = json::array();
  for (size_t i = 0; i < FONT_GLYPH_COUNT; ++i) {
    // bearingY -2 is the atlas's full height taken negative, the edge of the rule.
    glyphs.push_back({expected_code(i), {0, 0, 2, 2}, 3, 0, -2});  // records as arrays
  }
  // The description is a positional array whose fields follow the order of cells_font's keys.
  font.description = json::array({"desk.font/1", 2, 3, {2, 2}, false, glyphs});
  return font;
}

// Builds the layout LLVMFuzzerTestOneInput splits: text, one zero byte, then the PNG.
void write_font(const fs::path& file, const SeedFont& font, const std::string& text) {
  std::string bytes = text;
  bytes.push_back('\0');
  const std::vector<uint8_t> png = encode_png(font.atlas);
  bytes.append(png.begin(), png.end());
  fuzz::write_file(file, bytes);
}

}  // namespace

void fuzz::write_seeds(const fs::path& dir) {
  const SeedFont cells = cells_font(true);
  write_font(dir / "cells-aa", cells, cells.description.dump(2));
  write_font(dir / "cells-coloured", cells_font(false), cells_font(false).description.dump());
  write_font(dir / "diagonal-arrays", diagonal_font(), diagonal_font().description.dump());

  json wrong = cells.description;
  wrong["schema"] = "desk.font/2";
  write_font(dir / "other-schema", cells, wrong.dump());
  json with_127 = cells.description;
  // Index 95 must hold 160, so 127, the first skipped code, should be refused.
  with_127["glyphs"][95]["code"] = 127;
  write_font(dir / "code-127", cells, with_127.dump());
  json too_far = cells.description;
  // 20 + 5 = 25 runs past the 24-pixel width.
  too_far["glyphs"][5]["uv"] = {20, 0, 5, 4};
  write_font(dir / "past-the-edge", cells, too_far.dump());
  // Valid JSON followed by extra text after it.
  write_font(dir / "trailing-text", cells, cells.description.dump() + " x");
}
