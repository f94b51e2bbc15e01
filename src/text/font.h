// Delivered font atlases: the four faces, the in-memory Font, and loading with validation.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "render/canvas/canvas.h"

struct DeliveryReport;

enum class Face : uint8_t { Bill, BillSmall, BillLarge, Text };

constexpr size_t FACE_COUNT = 4;

// The base name of a face's two delivered files ("ui-bill" for Bill, ...).
std::string_view face_base_name(Face face);

struct Glyph {
  uint32_t code = 0;
  std::array<uint64_t, 4> uv{};  // x, y, width, height of its rectangle in the atlas
  int32_t advance = 0;           // pen advance after the glyph
  int32_t bearing_x = 0;         // pen to the rectangle's left column
  int32_t bearing_y = 0;         // baseline to the rectangle's top row, down positive
};

// A validated font: read-only after loading.
struct Font {
  int32_t ascent = 0;         // line top to baseline
  int32_t line_height = 1;    // line top to the next line's top, at least 1
  bool aa = false;            // atlas is a coverage mask painted in the text colour
  std::vector<Glyph> glyphs;  // codes 32..126 then 160..255, 191 in all
  Picture atlas;
  std::array<uint8_t, 256> code_map{};  // glyph index per code; "?" (31) where none
};

// Index of "?" in every font's glyph list.
constexpr uint8_t QUESTION_GLYPH = 31;
constexpr size_t FONT_GLYPH_COUNT = 191;

// One optional font per face, indexed by Face. Lives in the render state for the whole run.
struct FontSet {
  std::array<std::optional<Font>, FACE_COUNT> fonts;
};

// How many faces have a font.
uint32_t font_count(const FontSet& fonts);

// Fills the code map from the glyph list: every code starts at "?", then each
// glyph below 256 claims its own code.
void build_code_map(Font& font);

struct FontResult {
  std::optional<Font> font;
  std::string error;  // why the face is absent (never shown to the player)
};

// The validation messages, exactly.
constexpr std::string_view FONT_HEADER_ERROR = "invalid font schema or atlas size";
constexpr std::string_view FONT_GLYPH_SET_ERROR = "missing, duplicate or unordered font glyph";
constexpr std::string_view FONT_GLYPH_ERROR = "invalid glyph rectangle or advance";

// A font from the bytes of its atlas PNG and its JSON description, in order:
// parse the description, decode the PNG, check header, glyph set and glyphs.
FontResult decode_font(std::span<const uint8_t> png, std::string_view description);

// A face's font from the delivered files "<base>.png" and "<base>.json". Each
// lookup is recorded in the report; a failure to decode or validate is the
// problem line "<base>: <error>".
FontResult load_font(DeliveryReport& report, std::string_view base_name);

// The four faces, Bill, BillSmall, BillLarge, Text, loaded in that order.
FontSet load_fonts(DeliveryReport& report);
