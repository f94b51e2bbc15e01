// Measuring, drawing, wrapping and fitting text in a face, with fallbacks down to the pixel font.
//
// Every operation resolves its face first: Bill, BillLarge and Text use their
// own font; BillSmall uses its own, else the Text font; a face left without a
// font uses the pixel font at that face's dot size. Texts are UTF-8 and a
// character is one Unicode scalar value.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "render/canvas/canvas.h"
#include "text/font.h"

// The pixel font's geometry for a face with no serving font.
struct PixelFace {
  int32_t dot_width;    // canvas pixels per dot column
  int32_t dot_height;   // canvas pixels per dot row
  int32_t advance;      // pen advance per character
  int32_t line_height;  // ten dot rows
};

PixelFace pixel_face(Face face);

// The font that serves a face, or nullptr when the pixel font stands in.
const Font* serving_font(const FontSet& fonts, Face face);

// Width of one line in pixels (a line feed is measured as any other character).
int32_t measure_text(const FontSet& fonts, Face face, std::string_view text);

// Draws text with a font at a whole-number scale (at least 1), tinted: a line
// feed returns the pen to x and moves down one scaled line. Returns the pen x
// after the last character.
int32_t draw_glyphs(Canvas& canvas, const Font& font, std::string_view text, int32_t x, int32_t y,
                    int32_t scale, uint8_t r, uint8_t g, uint8_t b);

// Draws text at scale 1 with its top-left at (x, y), colour 0xRRGGBB.
void draw_text(Canvas& canvas, const FontSet& fonts, Face face, std::string_view text, int32_t x,
               int32_t y, uint32_t colour);

// Pixels from one line's top to the next.
int32_t line_height(const FontSet& fonts, Face face);

// Lines that fit max_width: paragraphs at line feeds, words at runs of white
// space, laid greedily; with a font a word wider than the line is broken
// between characters, with the pixel font it stands alone.
std::vector<std::string> wrap_text(const FontSet& fonts, Face face, std::string_view text,
                                   int32_t max_width);

// Wraps text and draws each line centred on centre_x from top_y down; returns
// the y just below the last line.
int32_t draw_centred_block(Canvas& canvas, const FontSet& fonts, Face face, std::string_view text,
                           int32_t centre_x, int32_t top_y, int32_t max_width, uint32_t colour);

// The width of the bill board's text box.
constexpr int32_t BILL_WIDTH = 580;

struct FittedBill {
  Face face;
  std::vector<std::string> lines;
};

// The biggest bill face the text fits: two Bill lines, else three BillSmall
// lines, else three Text lines, else Text with as many lines as it takes.
FittedBill fit_bill(const FontSet& fonts, std::string_view text);
