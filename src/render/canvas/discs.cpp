// Round primitives: discs, rings, ellipses and the soft glow.
#include <cmath>
#include <cstddef>
#include <cstdint>

#include "render/canvas/canvas.h"
#include "render/canvas/pixel_math.h"
#include "render/canvas/simd.h"

using namespace canvas_detail;
using namespace canvas_simd;

namespace {

// The inclusive box floor(c - r) .. ceil(c + r) on both axes, clipped.
Box round_box(const Canvas& canvas, float cx, float cy, float rx, float ry) {
  return clip_inclusive(canvas, trunc_i32(std::floor(cx - rx)), trunc_i32(std::floor(cy - ry)),
                        trunc_i32(std::ceil(cx + rx)), trunc_i32(std::ceil(cy + ry)));
}

// The pixel-centre offset i + 0.5 - c; exact for canvas columns and rows.
float centre_offset(int32_t i, float c) {
  return (float(i) + 0.5f) - c;
}

// The columns of one row whose centres pass `inside`. Every test here grows
// monotonically with |i + 0.5 - c|, and i + 0.5 - c grows with i, so the
// passing columns form one run: scanning in from both ends finds it exactly.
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

void fill_run(Canvas& canvas, int32_t row, int32_t first, int32_t last, uint32_t colour) {
  uint32_t* out = canvas.pixels.data() + size_t(row) * canvas.width;
  fill_span(out + first, size_t(last - first + 1), colour & RGB_MASK);
}

}  // namespace

void fill_disc(Canvas& canvas, float cx, float cy, float r, uint32_t colour) {
  const Box box = round_box(canvas, cx, cy, r, r);
  const float r2 = r * r;
  for (int32_t j = box.y0; j < box.y1; ++j) {
    const float dy = centre_offset(j, cy);
    const float dy2 = dy * dy;
    const auto inside = [&](int32_t i) {
      const float dx = centre_offset(i, cx);
      return dx * dx + dy2 <= r2;
    };
    int32_t first, last;
    if (row_run(box.x0, box.x1, inside, first, last)) fill_run(canvas, j, first, last, colour);
  }
}

void fill_ring(Canvas& canvas, float cx, float cy, float r, float thickness, uint32_t colour) {
  const Box box = round_box(canvas, cx, cy, r, r);
  const float r2 = r * r;
  const float inner = std::fmax(r - thickness, 0.0f);
  const float inner2 = inner * inner;
  for (int32_t j = box.y0; j < box.y1; ++j) {
    const float dy = centre_offset(j, cy);
    const float dy2 = dy * dy;
    const auto d2 = [&](int32_t i) {
      const float dx = centre_offset(i, cx);
      return dx * dx + dy2;
    };
    int32_t first, last;
    if (!row_run(
            box.x0, box.x1, [&](int32_t i) { return d2(i) <= r2; }, first, last))
      continue;
    // The hole is a run of its own inside the outer run.
    int32_t hole_first, hole_last;
    if (!row_run(
            first, last + 1, [&](int32_t i) { return d2(i) < inner2; }, hole_first, hole_last)) {
      fill_run(canvas, j, first, last, colour);
      continue;
    }
    if (hole_first > first) fill_run(canvas, j, first, hole_first - 1, colour);
    if (hole_last < last) fill_run(canvas, j, hole_last + 1, last, colour);
  }
}

void fill_ellipse(Canvas& canvas, float cx, float cy, float rx, float ry, uint32_t colour) {
  const Box box = round_box(canvas, cx, cy, rx, ry);
  for (int32_t j = box.y0; j < box.y1; ++j) {
    const float qy = centre_offset(j, cy) / ry;
    const float qy2 = qy * qy;
    const auto inside = [&](int32_t i) {
      const float qx = centre_offset(i, cx) / rx;
      return qx * qx + qy2 <= 1.0f;
    };
    int32_t first, last;
    if (row_run(box.x0, box.x1, inside, first, last)) fill_run(canvas, j, first, last, colour);
  }
}

namespace {

// The glow's weight at one pixel: (1 - min(d / r, 1))^2 * strength.
float glow_weight(float dx, float dy, float r, float strength) {
  const float q = std::sqrt(dx * dx + dy * dy) / r;
  const float t = q < 1.0f ? q : 1.0f;
  const float u = 1.0f - t;
  return u * u * strength;
}

// The clipped box of a glow, with the light's parameters.
struct GlowArea {
  uint32_t* first;  // first pixel of the box
  size_t stride;
  int32_t x0, y0, columns, rows;
  float cx, cy, r, strength;
  uint32_t colour;
};

CANVAS_CLONES void glow_area(const GlowArea& g) {
  const F8 cr = splat(float(red(g.colour))), cg = splat(float(green(g.colour)));
  const F8 cb = splat(float(blue(g.colour)));
  const F8 rv = splat(g.r), sv = splat(g.strength);
  const F8 lanes = {0, 1, 2, 3, 4, 5, 6, 7};
  uint32_t* out = g.first;
  for (int32_t row = 0; row < g.rows; ++row, out += g.stride) {
    const float dy = float(g.y0 + row) - g.cy;
    const F8 dy2 = splat(dy * dy);
    int32_t i = 0;
    for (; i + 8 <= g.columns; i += 8) {
      const F8 dx = (splat(float(g.x0 + i)) + lanes) - g.cx;
      const F8 q = sqrt8(dx * dx + dy2) / rv;
      const F8 u = 1.0f - min_one(q);
      const F8 k = u * u * sv;
      const I8 lit = k > MIN_WEIGHT;
      if (!any8(lit)) continue;
      const U8 before = load8(out + i);
      store8(out + i, select8(lit, blend_pixels8(before, cr, cg, cb, min_one(k)), before));
    }
    for (; i < g.columns; ++i) {
      const float k = glow_weight(float(g.x0 + i) - g.cx, dy, g.r, g.strength);
      if (k > MIN_WEIGHT) out[i] = blend_pixel(g.colour, out[i], k < 1.0f ? k : 1.0f);
    }
  }
}

}  // namespace

void glow(Canvas& canvas, float cx, float cy, float r, uint32_t colour, float strength) {
  // Integer pixel positions and truncated bounds: the light is centred on
  // pixel corners, as the lamps and spotlights were laid out.
  const Box box = clip_inclusive(canvas, trunc_i32(cx - r), trunc_i32(cy - r), trunc_i32(cx + r),
                                 trunc_i32(cy + r));
  if (box.empty()) return;
  glow_area({canvas.pixels.data() + size_t(box.y0) * canvas.width + size_t(box.x0), canvas.width,
             box.x0, box.y0, box.x1 - box.x0, box.y1 - box.y0, cx, cy, r, strength, colour});
}
