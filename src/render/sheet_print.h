// Small printing helpers shared by the cards and sheets: centred lines kept
// from an earlier wrap, and short texts formatted without the heap.
#pragma once

#include <array>
#include <cstdint>
#include <string_view>

#include "render/canvas/canvas.h"
#include "render/kept_texts.h"
#include "render/widgets.h"
#include "text/layout.h"
#include "ui/hotspots.h"

// Draws the lines centred on centre_x from `top` down, one line height apart,
// when a canvas is given; only measures when it is null. Returns the y below
// the last line, as draw_centred_block would for the text they came from.
int32_t print_centred_lines(Canvas* canvas, const FontSet& fonts, Face face, const TextLines& lines,
                            int32_t centre_x, int32_t top, uint32_t colour);

// One line centred on centre_x (the half width truncated) with its top at y.
void print_centred(Canvas& canvas, const FontSet& fonts, Face face, std::string_view text,
                   int32_t centre_x, int32_t y, uint32_t colour);

// A short line built in a fixed buffer, for the numbers drawn every frame.
// Anything past its capacity is dropped.
struct ShortText {
  std::array<char, 96> chars{};
  uint32_t size = 0;
};

void append(ShortText& text, std::string_view part);
void append_number(ShortText& text, uint64_t value);
std::string_view view(const ShortText& text);

// The drawing rectangle of a hotspot, for buttons drawn where input hits them.
constexpr Rect rect_of(const HotRect& hot) {
  return {hot.left, hot.top, hot.right - hot.left, hot.bottom - hot.top};
}
