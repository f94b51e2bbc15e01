// Text layout: faces, measuring, glyph drawing, wrapping, centred blocks and bill fitting.
#include "text/layout.h"

#include <algorithm>
#include <limits>

#include "text/pixel_font.h"
#include "text/utf8.h"

namespace {

// Clamps a 64-bit intermediate into the int32 range so pen positions and widths stop at the limit
// instead of wrapping; for example, 2147483647 + 10 stays 2147483647.
int32_t saturate(int64_t v) {
  return int32_t(std::clamp<int64_t>(v, std::numeric_limits<int32_t>::min(),
                                     std::numeric_limits<int32_t>::max()));
}

int32_t add_saturating(int32_t a, int64_t b) {
  return saturate(int64_t(a) + b);
}

// The glyph a character draws with: its own below 256 through the code map,
// "?" above. A font built by hand with a short glyph list draws nothing for
// the missing entries rather than reading past the list.
const Glyph* glyph_for(const Font& font, char32_t c) {
  // The code map is consulted only for characters below 256; every other character uses the
  // question-mark glyph index.
  const size_t index = c < 256 ? font.code_map[c] : QUESTION_GLYPH;
  return index < font.glyphs.size() ? &font.glyphs[index] : nullptr;
}

int32_t advance_of(const Font& font, char32_t c) {
  const Glyph* g = glyph_for(font, c);
  return g ? g->advance : 0;
}

// Integer division rounding toward negative infinity. C++ truncates toward zero, so one is
// subtracted when there is a remainder and the signs differ: floor_div(-7, 2) is -3 - 1 = -4.
int64_t floor_div(int64_t a, int64_t b) {
  return a / b - ((a % b != 0) && ((a < 0) != (b < 0)));
}
int64_t ceil_div(int64_t a, int64_t b) {
  // ceil_div(7, 2) = -floor_div(-7, 2) = 4.
  return -floor_div(-a, b);
}

// The atlas indices first <= i < last whose s-wide blocks starting at
// origin + s * i overlap lo .. hi - 1.
void visible_range(int64_t origin, int64_t s, int64_t count, int64_t lo, int64_t hi,
                   int64_t& first, int64_t& last) {
  // Example: origin 10, s 3, lo 0, hi 16 gives first = max(0, floor(-10 / 3) = -4) = 0 and last =
  // min(count, ceil(6 / 3) = 2), so blocks 0 and 1, covering pixels 10..15, are visited.
  first = std::max<int64_t>(0, floor_div(lo - origin, s));
  last = std::min<int64_t>(count, ceil_div(hi - origin, s));
}

// One channel of an atlas pixel (S, alpha a) tinted T over canvas P, in
// integers: aa fonts paint T at coverage a; coloured atlases paint S * T / 255.
uint32_t tinted(uint32_t t, uint32_t s, uint32_t a, uint32_t p, bool aa) {
  // aa atlases carry only coverage in alpha, so the tint itself is the ink; otherwise the atlas
  // colour scales the tint, e.g. S 200 and T 255 give 200. The blend then weights ink by a/255 and
  // the canvas by the rest, truncating.
  const uint32_t ink = aa ? t : s * t / 255;
  return (ink * a + p * (255 - a)) / 255;
}

uint32_t tinted_pixel(const uint8_t* px, uint32_t p, uint32_t tr, uint32_t tg, uint32_t tb,
                      bool aa) {
  const uint32_t a = px[3];
  if (a == 255) {  // (ink * 255 + P * 0) / 255 is the ink: the canvas does not matter
    if (aa) return tr << 16 | tg << 8 | tb;
    return (px[0] * tr / 255) << 16 | (px[1] * tg / 255) << 8 | px[2] * tb / 255;
  }
  // Canvas pixels are read as 0xRRGGBB with each channel blended separately; every channel result
  // is at most 255, so the returned top byte is zero.
  return tinted(tr, px[0], a, (p >> 16) & 0xFF, aa) << 16 |
         tinted(tg, px[1], a, (p >> 8) & 0xFF, aa) << 8 | tinted(tb, px[2], a, p & 0xFF, aa);
}

// One glyph's atlas rectangle with its top-left at (gx, gy), each atlas pixel
// an s x s block. Only blocks on the canvas are visited.
void draw_glyph(Canvas& canvas, const Font& font, const Glyph& glyph, int64_t gx, int64_t gy,
                int64_t s, uint32_t tr, uint32_t tg, uint32_t tb) {
  const Picture& atlas = font.atlas;
  // Nothing is drawn when the buffer holds fewer than width * height * 4 bytes, so the row reads
  // below stay inside it.
  if (uint64_t(atlas.rgba.size()) / 4 < uint64_t(atlas.width) * atlas.height) return;
  const uint64_t u0 = glyph.uv[0], v0 = glyph.uv[1];
  // A glyph whose origin lies outside the atlas draws nothing; one that starts inside but runs
  // past an edge is cut to the atlas by the next two lines.
  if (u0 > atlas.width || v0 > atlas.height) return;
  const int64_t w = int64_t(std::min<uint64_t>(glyph.uv[2], atlas.width - u0));
  const int64_t h = int64_t(std::min<uint64_t>(glyph.uv[3], atlas.height - v0));
  const int64_t canvas_w = canvas.width;
  // The scaled size w * s by h * s is clipped; an empty result ends the draw here.
  const Rect part = drawable_part(canvas, gx, gy, w * s, h * s);
  if (part.w <= 0 || part.h <= 0) return;
  const int64_t x_lo = part.x, x_hi = int64_t(part.x) + part.w;
  const int64_t y_lo = part.y, y_hi = int64_t(part.y) + part.h;
  int64_t ax0, ax1, ay0, ay1;
  // Converts the clipped canvas span back into atlas column and row indices, so off-canvas blocks
  // are never read.
  visible_range(gx, s, w, x_lo, x_hi, ax0, ax1);
  visible_range(gy, s, h, y_lo, y_hi, ay0, ay1);
  for (int64_t ay = ay0; ay < ay1; ++ay) {
    const uint8_t* row = atlas.rgba.data() + ((v0 + uint64_t(ay)) * atlas.width + u0) * 4;
    if (s == 1) {
      // The game's case: one canvas pixel per atlas pixel, one straight run.
      uint32_t* out = canvas.pixels.data() + (gy + ay) * canvas_w;
      for (int64_t ax = ax0; ax < ax1; ++ax) {
        const uint8_t* px = row + ax * 4;
        // Fully transparent atlas pixels are skipped and leave the canvas unchanged.
        if (px[3] != 0) out[gx + ax] = tinted_pixel(px, out[gx + ax], tr, tg, tb, font.aa);
      }
      continue;
    }
    // A block can be cut by part's edges, so its rows and columns are clipped one by one: s 3, gy
    // 10, ay 0, y_lo 11 gives rows 11..12.
    const int64_t y_from = std::max<int64_t>(gy + s * ay, y_lo);
    const int64_t y_to = std::min<int64_t>(gy + s * ay + s, y_hi);
    for (int64_t ax = ax0; ax < ax1; ++ax) {
      const uint8_t* px = row + ax * 4;
      if (px[3] == 0) continue;
      const int64_t x_from = std::max<int64_t>(gx + s * ax, x_lo);
      const int64_t x_to = std::min<int64_t>(gx + s * ax + s, x_hi);
      for (int64_t y = y_from; y < y_to; ++y) {
        uint32_t* out = canvas.pixels.data() + y * canvas_w;
        for (int64_t x = x_from; x < x_to; ++x)
          out[x] = tinted_pixel(px, out[x], tr, tg, tb, font.aa);
      }
    }
  }
}

// The words of one paragraph: maximal runs without white space.
std::vector<std::string_view> words_of(std::string_view paragraph) {
  std::vector<std::string_view> words;
  size_t start = 0, pos = 0;
  bool in_word = false;
  while (pos < paragraph.size()) {
    const size_t at = pos;
    // The scalar is decoded before testing, so a multi-byte space such as U+3000 also splits
    // words.
    const bool space = is_white_space(next_scalar(paragraph, pos));
    // A word ends at the first white space after it, so runs of white space add no empty words.
    if (space && in_word) words.push_back(paragraph.substr(start, at - start));
    if (!space && !in_word) start = at;
    in_word = !space;
  }
  // A paragraph that does not end in white space still yields its last word here.
  if (in_word) words.push_back(paragraph.substr(start));
  return words;
}

void wrap_with_font(const Font& font, std::string_view paragraph, int32_t max_width,
                    std::vector<std::string>& lines) {
  // Each joining ' ' adds one space advance. Each word is measured whole first, to decide whether
  // it stays on the current line.
  const int32_t space = advance_of(font, U' ');
  std::string line;
  int32_t width = 0;
  for (std::string_view word : words_of(paragraph)) {
    int32_t word_width = 0;
    for (size_t pos = 0; pos < word.size();) {
      word_width = add_saturating(word_width, advance_of(font, next_scalar(word, pos)));
    }
    // A word that would overflow after a space starts a fresh line. The first word of a line is
    // never moved, since an empty line takes any word.
    if (!line.empty() && add_saturating(add_saturating(width, space), word_width) > max_width) {
      lines.push_back(std::move(line));
      line.clear();
      width = 0;
    } else if (!line.empty()) {
      line += ' ';
      width = add_saturating(width, space);
    }
    // Characters are appended one at a time, so a word still wider than max_width breaks between
    // characters; each line takes at least one character even if that alone exceeds max_width.
    for (size_t pos = 0; pos < word.size();) {
      const size_t at = pos;
      const int32_t advance = advance_of(font, next_scalar(word, pos));
      if (!line.empty() && add_saturating(width, advance) > max_width) {
        lines.push_back(std::move(line));
        line.clear();
        width = 0;
      }
      line.append(word.substr(at, pos - at));
      width = add_saturating(width, advance);
    }
  }
  // The last line is always pushed, so an empty paragraph yields one empty line.
  lines.push_back(std::move(line));
}

void wrap_with_pixels(const PixelFace& face, std::string_view paragraph, int32_t max_width,
                      std::vector<std::string>& lines) {
  // Capacity counts characters: max_width 580 with advance 18 holds 32, and a width below one
  // advance still allows 1.
  const size_t capacity = size_t(std::max(1, max_width / face.advance));
  std::string line;
  size_t count = 0;
  for (std::string_view word : words_of(paragraph)) {
    const size_t word_count = count_scalars(word);
    // The + 1 is the joining space. A word longer than capacity gets a line to itself rather than
    // being broken.
    if (!line.empty() && count + word_count + 1 > capacity) {
      lines.push_back(std::move(line));
      line.assign(word);
      count = word_count;
      continue;
    }
    if (!line.empty()) {
      line += ' ';
      ++count;
    }
    line.append(word);
    count += word_count;
  }
  lines.push_back(std::move(line));
}

}  // namespace

PixelFace pixel_face(Face face) {
  switch (face) {
    case Face::Bill:
      // Fields are dot width, dot height, advance and line height, so Bill draws 3 x 3 dots 18
      // apart on 30-pixel lines.
      return {3, 3, 18, 30};
    case Face::BillSmall:
      return {2, 2, 12, 20};
    case Face::BillLarge:
      return {4, 4, 24, 40};
    case Face::Text:
      return {1, 2, 7, 20};
  }
  // Reached only for a value outside the listed faces, which gets the Text geometry.
  return {1, 2, 7, 20};
}

const Font* serving_font(const FontSet& fonts, Face face) {
  // The enum's value indexes the font table. Only BillSmall borrows the Text font; any other face
  // without its own font falls to the pixel font.
  const std::optional<Font>& own = fonts.fonts[size_t(face)];
  if (own) return &*own;
  const std::optional<Font>& text = fonts.fonts[size_t(Face::Text)];
  if (face == Face::BillSmall && text) return &*text;
  return nullptr;
}

int32_t measure_text(const FontSet& fonts, Face face, std::string_view text) {
  if (const Font* font = serving_font(fonts, face)) {
    int32_t width = 0;
    for (size_t pos = 0; pos < text.size();) {
      // Only advances are summed, with bearings ignored; a line feed is looked up like any other
      // character.
      width = add_saturating(width, advance_of(*font, next_scalar(text, pos)));
    }
    return width;
  }
  const int64_t n = int64_t(count_scalars(text));
  if (n == 0) return 0;
  const PixelFace pixel = pixel_face(face);
  // The last character spans five dot columns instead of a full advance, so four Bill characters
  // measure 3 * 18 + 5 * 3 = 69.
  return saturate((n - 1) * pixel.advance + 5 * pixel.dot_width);
}

int32_t draw_glyphs(Canvas& canvas, const Font& font, std::string_view text, int32_t x, int32_t y,
                    int32_t scale, uint8_t r, uint8_t g, uint8_t b) {
  // A scale below 1 is treated as 1.
  const int64_t s = std::max(scale, 1);
  int32_t pen = x;
  for (size_t pos = 0; pos < text.size();) {
    const char32_t c = next_scalar(text, pos);
    if (c == U'\n') {
      pen = x;
      // A line feed draws nothing; it returns the pen to the starting x and moves down one scaled
      // line height.
      y = add_saturating(y, s * font.line_height);
      continue;
    }
    const Glyph* glyph = glyph_for(font, c);
    // A character without a glyph draws nothing and leaves the pen where it is.
    if (!glyph) continue;
    const int32_t gx = add_saturating(pen, s * glyph->bearing_x);
    // The glyph's top sits ascent + bearing_y below y, times the scale.
    const int32_t gy = add_saturating(y, s * saturate(int64_t(font.ascent) + glyph->bearing_y));
    draw_glyph(canvas, font, *glyph, gx, gy, s, r, g, b);
    pen = add_saturating(pen, s * glyph->advance);
  }
  return pen;
}

void draw_text(Canvas& canvas, const FontSet& fonts, Face face, std::string_view text, int32_t x,
               int32_t y, uint32_t colour) {
  if (const Font* font = serving_font(fonts, face)) {
    // The colour's top byte is dropped when it is split into channels.
    draw_glyphs(canvas, *font, text, x, y, 1, uint8_t(colour >> 16), uint8_t(colour >> 8),
                uint8_t(colour));
    return;
  }
  const PixelFace pixel = pixel_face(face);
  draw_pixel_text(canvas, text, x, y, pixel.dot_width, pixel.dot_height, pixel.advance,
                  colour & 0xFFFFFF);
}

int32_t line_height(const FontSet& fonts, Face face) {
  if (const Font* font = serving_font(fonts, face)) return font->line_height;
  return pixel_face(face).line_height;
}

std::vector<std::string> wrap_text(const FontSet& fonts, Face face, std::string_view text,
                                   int32_t max_width) {
  std::vector<std::string> lines;
  const Font* font = serving_font(fonts, face);
  const PixelFace pixel = pixel_face(face);
  size_t start = 0;
  // Each line feed ends a paragraph that is wrapped on its own, so two feeds in a row give an
  // empty line and a trailing feed adds one.
  while (true) {
    const size_t feed = text.find('\n', start);
    const std::string_view paragraph =
        text.substr(start, feed == std::string_view::npos ? std::string_view::npos : feed - start);
    if (font) {
      wrap_with_font(*font, paragraph, max_width, lines);
    } else {
      wrap_with_pixels(pixel, paragraph, max_width, lines);
    }
    if (feed == std::string_view::npos) break;
    start = feed + 1;
  }
  return lines;
}

int32_t draw_centred_block(Canvas& canvas, const FontSet& fonts, Face face, std::string_view text,
                           int32_t centre_x, int32_t top_y, int32_t max_width, uint32_t colour) {
  const int32_t step = line_height(fonts, face);
  int32_t y = top_y;
  for (const std::string& line : wrap_text(fonts, face, text, max_width)) {
    // Half the measured width is subtracted, rounded toward zero: a 69-pixel line centred at 300
    // starts at 300 - 34 = 266.
    const int32_t x = add_saturating(centre_x, -(measure_text(fonts, face, line) / 2));
    draw_text(canvas, fonts, face, line, x, y, colour);
    // y advances one line height per line, so the result is top_y + lines * step.
    y = add_saturating(y, step);
  }
  return y;
}

FittedBill fit_bill(const FontSet& fonts, std::string_view text) {
  const struct {
    Face face;
    size_t max_lines;
  } candidates[] = {{Face::Bill, 2}, {Face::BillSmall, 3}, {Face::Text, 3}};
  for (const auto& candidate : candidates) {
    std::vector<std::string> lines = wrap_text(fonts, candidate.face, text, BILL_WIDTH);
    // A candidate with too many lines is rejected before any line is measured.
    if (lines.size() > candidate.max_lines) continue;
    // Each line is also measured, because a single character on a font line or a lone word on a
    // pixel line can be wider than BILL_WIDTH.
    const bool fits = std::all_of(lines.begin(), lines.end(), [&](const std::string& line) {
      return measure_text(fonts, candidate.face, line) <= BILL_WIDTH;
    });
    if (fits) return {candidate.face, std::move(lines)};
  }
  // When no candidate fits, Text is wrapped again with no line limit.
  return {Face::Text, wrap_text(fonts, Face::Text, text, BILL_WIDTH)};
}
