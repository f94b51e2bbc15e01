// Pixel arithmetic shared by the canvas primitives: packing, the exact blend, clipping.
// Internal to the canvas module; scenes use canvas.h.
#pragma once

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <optional>

#include "render/canvas/canvas.h"

namespace canvas_detail {

constexpr uint32_t RGB_MASK = 0x00FFFFFF;

// Below this weight a soft light or a picture pixel is not worth a write.
constexpr float MIN_WEIGHT = 0.004f;

inline uint32_t red(uint32_t p) {
  return (p >> 16) & 0xFF;
}
inline uint32_t green(uint32_t p) {
  return (p >> 8) & 0xFF;
}
inline uint32_t blue(uint32_t p) {
  return p & 0xFF;
}
inline uint32_t pack(uint32_t r, uint32_t g, uint32_t b) {
  return (r << 16) | (g << 8) | b;
}

// Rounding a channel value v in [0, 256) to nearest, halves away from zero, is
// the truncation of v + BELOW_HALF, the largest float below one half: a
// fraction of one half or more lifts the sum onto the next whole number or
// past it, and a smaller one leaves the sum at least one spacing plus 2^-25
// short of it, which rounding never crosses. (Plain v + 0.5 fails for
// 0.5 - 2^-25: the sum 1 - 2^-25 ties up to 1.) The canvas tests check every
// float in [0, 256).
constexpr float BELOW_HALF = 0.49999997f;

// One channel of colour C over pixel P at weight k (0 <= k <= 1):
// (C - P) * k + P in 32-bit floats, rounded to nearest with halves away from
// zero. The value lies between P and C, so within [0, 255].
inline uint32_t blend_channel(uint32_t c, uint32_t p, float k) {
  const float value = (float(c) - float(p)) * k + float(p);
  return uint32_t(value + BELOW_HALF);
}

inline uint32_t blend_pixel(uint32_t colour, uint32_t pixel, float k) {
  return pack(blend_channel(red(colour), red(pixel), k),
              blend_channel(green(colour), green(pixel), k),
              blend_channel(blue(colour), blue(pixel), k));
}

// A picture pixel's four bytes (R, G, B, A in memory) read as one little-endian word.
inline uint32_t picture_word(const uint8_t* rgba) {
  return uint32_t(rgba[0]) | uint32_t(rgba[1]) << 8 | uint32_t(rgba[2]) << 16 |
         uint32_t(rgba[3]) << 24;
}

// Rows a primitive may touch: a canvas whose pixel array is short is drawn only
// as far as the array reaches.
inline int64_t usable_height(const Canvas& canvas) {
  if (canvas.width == 0) return 0;
  return std::min<int64_t>(canvas.height, int64_t(canvas.pixels.size() / canvas.width));
}

// A half-open box of canvas pixels, x0 <= x < x1, y0 <= y < y1, already clipped.
struct Box {
  int32_t x0 = 0, y0 = 0, x1 = 0, y1 = 0;
  bool empty() const { return x0 >= x1 || y0 >= y1; }
};

// The part of the canvas primitives draw on: all of it, or its clip.
inline Box drawable(const Canvas& canvas) {
  int64_t x0 = 0, y0 = 0, x1 = canvas.width, y1 = usable_height(canvas);
  const Rect& c = canvas.clip;
  if (c.w > 0 && c.h > 0) {
    x0 = std::max<int64_t>(x0, c.x);
    y0 = std::max<int64_t>(y0, c.y);
    x1 = std::min<int64_t>(x1, int64_t(c.x) + c.w);
    y1 = std::min<int64_t>(y1, int64_t(c.y) + c.h);
  }
  if (x0 >= x1 || y0 >= y1) return {};
  return {int32_t(x0), int32_t(y0), int32_t(x1), int32_t(y1)};
}

// The rectangle x <= column < x + w, y <= row < y + h clipped to the drawable
// part, computed in 64 bits so that far-off rectangles cannot wrap around.
inline Box clip_rect(const Canvas& canvas, int64_t x, int64_t y, int64_t w, int64_t h) {
  const Box d = drawable(canvas);
  const int64_t x0 = std::max<int64_t>(x, d.x0);
  const int64_t y0 = std::max<int64_t>(y, d.y0);
  const int64_t x1 = std::min<int64_t>(x + w, d.x1);
  const int64_t y1 = std::min<int64_t>(y + h, d.y1);
  if (x0 >= x1 || y0 >= y1) return {};
  return {int32_t(x0), int32_t(y0), int32_t(x1), int32_t(y1)};
}

// Whether a primitive's clipped box lies wholly in the canvas's hidden part,
// where nothing it draws would be seen.
inline bool hidden(const Canvas& canvas, const Box& box) {
  const Rect& h = canvas.hidden;
  return h.w > 0 && h.h > 0 && box.x0 >= h.x && box.y0 >= h.y &&
         int64_t(box.x1) <= int64_t(h.x) + h.w && int64_t(box.y1) <= int64_t(h.y) + h.h;
}

// Whether the processor has AVX2, for the few loops written with its
// instructions outright (beside a plain twin for processors without).
bool cpu_has_avx2();

// Notes a box (clipped here to the canvas) as touched by a measured primitive.
void note_touched(Canvas& canvas, int64_t x0, int64_t y0, int64_t x1, int64_t y1);

// For a primitive whose box is not known (its points are not finite): while
// measuring, notes the whole canvas and says so.
inline bool measured_whole(Canvas& canvas) {
  if (canvas.measuring) note_touched(canvas, 0, 0, canvas.width, usable_height(canvas));
  return canvas.measuring;
}

// Whether a primitive with this clipped box is to draw nothing: it lies wholly
// in the hidden part, or the canvas is being measured (the box is noted).
inline bool skipped(Canvas& canvas, const Box& box) {
  if (hidden(canvas, box)) return true;
  if (!canvas.measuring) return false;
  note_touched(canvas, box.x0, box.y0, box.x1, box.y1);
  return true;
}

// The box x0 - margin .. x1 + margin of a set of float coordinates (floors
// and ceilings), for the hidden test of shapes drawn along points; none when
// a coordinate is not finite.
inline std::optional<Box> float_box(float x0, float y0, float x1, float y1, float margin) {
  if (!(std::isfinite(x0) && std::isfinite(y0) && std::isfinite(x1) && std::isfinite(y1) &&
        std::isfinite(margin))) {
    return std::nullopt;
  }
  const auto lo = [&](float v) { return double(std::floor(double(v) - margin)); };
  const auto hi = [&](float v) { return double(std::ceil(double(v) + margin)) + 1.0; };
  const double bx0 = lo(x0), by0 = lo(y0), bx1 = hi(x1), by1 = hi(y1);
  if (bx0 < INT32_MIN || by0 < INT32_MIN || bx1 > INT32_MAX || by1 > INT32_MAX) return std::nullopt;
  return Box{int32_t(bx0), int32_t(by0), int32_t(bx1), int32_t(by1)};
}

// The inclusive range first..last of columns and rows clipped to the canvas.
inline Box clip_inclusive(const Canvas& canvas, int32_t left, int32_t top, int32_t right,
                          int32_t bottom) {
  return clip_rect(canvas, left, top, int64_t(right) - left + 1, int64_t(bottom) - top + 1);
}

// The clipped box as runs of pixels: `count` runs of `span` pixels, `stride`
// apart. A box of whole canvas rows is one run, so loops over it are straight.
struct Rows {
  uint32_t* first = nullptr;
  size_t span = 0, count = 0, stride = 0;
};

inline Rows rows_of(Canvas& canvas, const Box& box) {
  const size_t stride = canvas.width;
  const size_t span = size_t(box.x1 - box.x0), count = size_t(box.y1 - box.y0);
  uint32_t* first = canvas.pixels.data() + size_t(box.y0) * stride + size_t(box.x0);
  if (span == stride) return {first, span * count, 1, stride};
  return {first, span, count, stride};
}

}  // namespace canvas_detail
