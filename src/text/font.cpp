// Font loading: description and atlas checked in order, the code map, the delivered-file lookups.
#include "text/font.h"

#include <cstdlib>

#include "main/delivery/delivery.h"
#include "render/canvas/png.h"
#include "text/font_description.h"

namespace {

constexpr std::string_view FONT_SCHEMA = "desk.font/1";
constexpr uint64_t MAX_ADVANCE = 4096;

// 32 to 126, then 160 to 255: the codes every description lists, in order.
uint32_t expected_code(size_t index) {
  // Indices 0..94 give 32..126; from 95 on the code is 65 + index, so index 95 gives 160 and index
  // 190 gives 255, the last of the 191 glyphs.
  return index < 95 ? uint32_t(32 + index) : uint32_t(65 + index);
}

// The count must match and each glyph must carry the code expected at its position, so a gap, a
// duplicate or a swapped pair all fail here.
bool glyph_set_ok(const std::vector<Glyph>& glyphs) {
  if (glyphs.size() != FONT_GLYPH_COUNT) return false;
  for (size_t i = 0; i < glyphs.size(); ++i) {
    if (glyphs[i].code != expected_code(i)) return false;
  }
  return true;
}

// start + length without overflow, and at most limit.
bool fits(uint64_t start, uint64_t length, uint64_t limit) {
  // Comparing length with limit - start only after start <= limit avoids wrapping start + length;
  // with limit 32, start 10 and length 20 pass (20 <= 22), but start 30 and length 5 fail (5 > 2).
  return start <= limit && length <= limit - start;
}

bool glyph_ok(const Glyph& g, uint64_t w, uint64_t h) {
  // A negative advance becomes a huge unsigned value and fails the MAX_ADVANCE check; the bearings
  // are judged by absolute value against the atlas width and height, and widening to int64 first
  // keeps llabs from overflowing.
  return fits(g.uv[0], g.uv[2], w) && fits(g.uv[1], g.uv[3], h) &&
         uint64_t(uint32_t(g.advance)) <= MAX_ADVANCE &&
         uint64_t(std::llabs(int64_t(g.bearing_x))) <= w &&
         uint64_t(std::llabs(int64_t(g.bearing_y))) <= h;
}

}  // namespace

std::string_view face_base_name(Face face) {
  switch (face) {
    case Face::Bill:
      return "ui-bill";
    case Face::BillSmall:
      return "ui-bill-small";
    case Face::BillLarge:
      return "ui-bill-large";
    case Face::Text:
      return "ui-text";
  }
  // Reached only for a value outside the four enumerators, which falls back to the text face.
  return "ui-text";
}

uint32_t font_count(const FontSet& fonts) {
  uint32_t n = 0;
  for (const std::optional<Font>& font : fonts.fonts) n += font.has_value();
  return n;
}

void build_code_map(Font& font) {
  // Only the first 256 glyphs are mapped, so each index fits in a byte; in a validated font code
  // 65 maps to index 33 and code 160 to index 95, and codes below 32 or from 127 to 159 keep "?".
  font.code_map.fill(QUESTION_GLYPH);
  for (size_t i = 0; i < font.glyphs.size() && i < 256; ++i) {
    if (font.glyphs[i].code < 256) font.code_map[font.glyphs[i].code] = uint8_t(i);
  }
}

FontResult decode_font(std::span<const uint8_t> png, std::string_view description) {
  FontResult result;
  FontDescription d;
  // Each failure returns at once with its error and no font, so the PNG is decoded only after the
  // description parses.
  if (!read_font_description(description, d, result.error)) return result;
  PngResult atlas = decode_png(png);
  if (!atlas.ok) {
    result.error = atlas.error;
    return result;
  }
  const uint64_t w = atlas.picture.width, h = atlas.picture.height;
  // The size declared in the description must equal the decoded picture exactly, and a line height
  // below 1 is refused.
  if (d.schema != FONT_SCHEMA || d.atlas_size[0] != w || d.atlas_size[1] != h ||
      d.line_height < 1) {
    result.error = FONT_HEADER_ERROR;
    return result;
  }
  if (!glyph_set_ok(d.glyphs)) {
    result.error = FONT_GLYPH_SET_ERROR;
    return result;
  }
  for (const Glyph& g : d.glyphs) {
    if (!glyph_ok(g, w, h)) {
      result.error = FONT_GLYPH_ERROR;
      return result;
    }
  }
  // Glyphs and atlas are moved in, so the description and PNG result no longer hold them after
  // this point.
  Font font;
  font.ascent = d.ascent;
  font.line_height = d.line_height;
  font.aa = d.aa;
  font.glyphs = std::move(d.glyphs);
  font.atlas = std::move(atlas.picture);
  build_code_map(font);
  result.font = std::move(font);
  return result;
}

FontResult load_font(DeliveryReport& report, std::string_view base_name) {
  // The atlas is looked up first; without it the description is not read. The
  // description's entry counts as loaded only when the whole font validates,
  // and a font that fails gives the problem line "<base>: <error>".
  FontResult result;
  std::optional<std::vector<uint8_t>> png = read_delivered(report, base_name, ".png");
  if (!png) {
    result.error = "no png delivered";
    return result;
  }
  // The callback gives an empty string on success and the decode error otherwise; `result` is
  // overwritten on each call, so it reflects the last description decoded.
  load_delivered(report, base_name, ".json", [&](std::vector<uint8_t>& bytes) {
    const std::string_view text(reinterpret_cast<const char*>(bytes.data()), bytes.size());
    result = decode_font(*png, text);
    return result.font ? std::string() : result.error;
  });
  // An empty error with no font means the callback never set a result, so a generic reason is
  // filled in.
  if (!result.font && result.error.empty())
    result.error = "description not delivered or unreadable";
  return result;
}

FontSet load_fonts(DeliveryReport& report) {
  FontSet set;
  for (size_t i = 0; i < FACE_COUNT; ++i) {
    // A face that fails to load leaves its slot empty; its error text is not kept here.
    set.fonts[i] = load_font(report, face_base_name(Face(i))).font;
  }
  return set;
}
