// Reading a font description ("desk.font/1" JSON) into plain records. Internal to the text module.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "text/font.h"

struct FontDescription {
  std::string schema;
  int32_t ascent = 0;
  int32_t line_height = 0;
  std::array<uint64_t, 2> atlas_size{};
  bool aa = false;
  std::vector<Glyph> glyphs;
};

// Reads the description, each record written as an object (fields in any
// order, unknown fields ignored, none repeated) or as an array of its values
// in field order. Nothing but white space may follow. On failure returns false
// with the reader's message followed by " at line L column C".
bool read_font_description(std::string_view text, FontDescription& out, std::string& error);
