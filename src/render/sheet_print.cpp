// Centred lines and fixed-buffer texts for the cards and sheets.
#include "render/sheet_print.h"

#include <algorithm>
#include <charconv>

int32_t print_centred_lines(Canvas* canvas, const FontSet& fonts, Face face, const TextLines& lines,
                            int32_t centre_x, int32_t top, uint32_t colour) {
  const int32_t step = line_height(fonts, face);
  // With no canvas, the function returns top + count x step, the same y the drawing loop reaches.
  // For example, 3 lines of height 20 from top 100 give 160.
  if (canvas == nullptr) return top + int32_t(lines.size()) * step;
  int32_t y = top;
  for (const std::string& line : lines) {
    print_centred(*canvas, fonts, face, line, centre_x, y, colour);
    y += step;
  }
  return y;
}

void print_centred(Canvas& canvas, const FontSet& fonts, Face face, std::string_view text,
                   int32_t centre_x, int32_t y, uint32_t colour) {
  // The left edge is centre minus half the measured width, using integer division.
  draw_text(canvas, fonts, face, text, centre_x - measure_text(fonts, face, text) / 2, y, colour);
}

void append(ShortText& text, std::string_view part) {
  // Only the remaining room is copied, so an over-long part is cut off at the 96-character limit
  // rather than overflowing.
  const size_t room = text.chars.size() - text.size;
  const size_t n = std::min(room, part.size());
  std::copy_n(part.begin(), n, text.chars.begin() + text.size);
  text.size += uint32_t(n);
}

void append_number(ShortText& text, uint64_t value) {
  char digits[24];
  // The largest uint64_t has 20 decimal digits, so 24 chars always hold the result.
  const auto end = std::to_chars(digits, digits + sizeof digits, value).ptr;
  append(text, std::string_view(digits, size_t(end - digits)));
}

std::string_view view(const ShortText& text) {
  return std::string_view(text.chars.data(), text.size);
}
