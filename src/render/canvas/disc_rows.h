// The rows of a filled disc: its clipped box and, row by row, the run of
// columns whose centres lie within it. Shared by fill_disc and the thick lines
// and outlines that stamp discs. Internal to the canvas module.
#pragma once

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "render/canvas/canvas.h"
#include "render/canvas/pixel_math.h"

namespace canvas_detail {

// The inclusive box floor(c - r) .. ceil(c + r) on both axes, clipped to
// `area`, the canvas's drawable part (worked out once by callers that stamp
// many discs).
inline __attribute__((always_inline)) Box round_box(const Box& area, float cx, float cy, float rx,
                                                   float ry) {
  const int64_t x0 = std::max<int64_t>(trunc_i32(std::floor(cx - rx)), area.x0);
  const int64_t y0 = std::max<int64_t>(trunc_i32(std::floor(cy - ry)), area.y0);
  const int64_t x1 = std::min<int64_t>(int64_t(trunc_i32(std::ceil(cx + rx))) + 1, area.x1);
  const int64_t y1 = std::min<int64_t>(int64_t(trunc_i32(std::ceil(cy + ry))) + 1, area.y1);
  if (x0 >= x1 || y0 >= y1) return {};
  return {int32_t(x0), int32_t(y0), int32_t(x1), int32_t(y1)};
}

inline Box round_box(const Canvas& canvas, float cx, float cy, float rx, float ry) {
  return round_box(drawable(canvas), cx, cy, rx, ry);
}

// The pixel-centre offset i + 0.5 - c; exact for canvas columns and rows.
inline __attribute__((always_inline)) float centre_offset(int32_t i, float c) {
  return (float(i) + 0.5f) - c;
}

// A guessed column, floored or ceiled already, moved into lo..hi; NaN gives lo.
inline int32_t guess_within(double guess, int32_t lo, int32_t hi) {
  if (!(guess > double(lo))) return lo;
  if (!(guess < double(hi))) return hi;
  return int32_t(guess);
}

// The columns x0 <= i < x1 that pass `inside`, as the run first..last, found
// by scanning in from both ends: for narrow boxes. The test must grow
// monotonically with |i + 0.5 - c| (see run_around).
template <typename Inside>
bool row_run(int32_t x0, int32_t x1, Inside inside, int32_t& first, int32_t& last) {
  int32_t a = x0;
  while (a < x1 && !inside(a)) ++a;
  if (a == x1) return false;
  int32_t b = x1 - 1;
  while (!inside(b)) --b;
  first = a;
  last = b;
  return true;
}

// The columns x0 <= i < x1 that pass `inside`, as the run first..last. The
// test must grow monotonically with |i + 0.5 - c| (as every round test here
// does: i + 0.5 - c grows with i and rounding keeps the order), so the passing
// columns are one run through `seed`, the column of the box nearest the
// centre, and none pass when it fails. The guesses say where the run should
// end in exact arithmetic; each is checked and moved a column at a time, so a
// poor guess (or a NaN) costs time, never pixels.
template <typename Inside>
bool run_around(int32_t x0, int32_t x1, int32_t seed, double guess_first, double guess_last,
                Inside inside, int32_t& first, int32_t& last) {
  if (x0 >= x1 || !inside(seed)) return false;
  int32_t a = guess_within(guess_first, x0, seed);
  if (inside(a)) {
    while (a > x0 && inside(a - 1)) --a;
  } else {
    do ++a;
    while (!inside(a));  // stops at the seed at the latest
  }
  int32_t b = guess_within(guess_last, seed, x1 - 1);
  if (inside(b)) {
    while (b < x1 - 1 && inside(b + 1)) ++b;
  } else {
    do --b;
    while (!inside(b));
  }
  first = a;
  last = b;
  return true;
}

// One disc: the pixel (i, j) of its box is inside when
// (i + 0.5 - cx)^2 + (j + 0.5 - cy)^2 <= r^2.
struct DiscRows {
  Box box;
  float cx, cy, r2;
  int32_t seed;  // the box's column nearest the centre
};

inline DiscRows disc_rows(const Canvas& canvas, float cx, float cy, float r) {
  const Box box = round_box(canvas, cx, cy, r, r);
  return {box, cx, cy, r * r, guess_within(std::floor(double(cx)), box.x0, box.x1 - 1)};
}

// The run of row j (inside the box) that lies within the disc.
inline bool disc_row_run(const DiscRows& d, int32_t j, int32_t& first, int32_t& last) {
  const float dy = centre_offset(j, d.cy);
  const float dy2 = dy * dy;
  const auto inside = [&](int32_t i) {
    const float dx = centre_offset(i, d.cx);
    return dx * dx + dy2 <= d.r2;
  };
  // A box a few columns wide is scanned; a wider one starts from where the
  // run ends in exact arithmetic.
  constexpr int32_t NARROW = 8;
  if (d.box.x1 - d.box.x0 <= NARROW) return row_run(d.box.x0, d.box.x1, inside, first, last);
  const double half = std::sqrt(std::max(double(d.r2) - double(dy2), 0.0));
  const double centre = double(d.cx) - 0.5;
  return run_around(d.box.x0, d.box.x1, d.seed, std::ceil(centre - half),
                    std::floor(centre + half), inside, first, last);
}

// n opaque pixels from out onwards: short runs (the rows of small discs) in a
// plain loop, longer ones with vector stores.
inline void fill_short(uint32_t* out, size_t n, uint32_t colour) {
  constexpr size_t SHORT = 16;
  if (n > SHORT) {
    fill_pixels(out, n, colour);
    return;
  }
  for (size_t i = 0; i < n; ++i) out[i] = colour;
}

}  // namespace canvas_detail
