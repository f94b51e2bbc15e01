// The built-in 5 x 7 dot font that stands in for any face without a delivered font.
#pragma once

#include <array>
#include <cstdint>
#include <string_view>

#include "render/canvas/canvas.h"

// Codes 32 (space) to 126 (tilde) in order, five column bytes each, left
// column first; bit r of a byte is the dot in row r (row 0 at the top).
extern const std::array<std::array<uint8_t, 5>, 95> PIXEL_GLYPHS;

// The column bytes of a character: its own for 32..126, else those of "?".
const std::array<uint8_t, 5>& pixel_glyph(char32_t c);

// One line of text, character k at x + k * advance: each dot is an opaque
// dot_width x dot_height block, dot row r starting at y + (r + 1) * dot_height
// (one empty dot row above the glyph). A line feed is drawn as "?".
void draw_pixel_text(Canvas& canvas, std::string_view text, int32_t x, int32_t y, int32_t dot_width,
                     int32_t dot_height, int32_t advance, uint32_t colour);
