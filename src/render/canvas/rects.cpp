// Rectangle primitives: opaque fills, outlines, panels and the translucent blend_rect.
#include <cmath>
#include <cstddef>
#include <cstdint>

#include "render/canvas/canvas.h"
#include "render/canvas/pixel_math.h"
#include "render/canvas/simd.h"

using namespace canvas_detail;
using namespace canvas_simd;

// Plain stores, eight pixels at a time; the canvas is reread every frame and
// fits in cache, so non-temporal stores would only hurt.
__attribute__((target_clones("avx2", "default"))) static void fill_span(uint32_t* out, size_t n,
                                                                        uint32_t colour) {
  const U8 v = U8{} + colour;
  size_t i = 0;
  for (; i + 8 <= n; i += 8) store8(out + i, v);
  for (; i < n; ++i) out[i] = colour;
}

void fill_rect(Canvas& canvas, int32_t x, int32_t y, int32_t w, int32_t h, uint32_t colour) {
  const Box box = clip_rect(canvas, x, y, w, h);
  if (box.empty()) return;
  colour &= RGB_MASK;
  const size_t stride = canvas.width;
  const size_t span = size_t(box.x1 - box.x0);
  uint32_t* row = canvas.pixels.data() + size_t(box.y0) * stride + size_t(box.x0);
  const size_t rows = size_t(box.y1 - box.y0);
  if (span == stride) {
    fill_span(row, span * rows, colour);
    return;
  }
  for (size_t r = 0; r < rows; ++r, row += stride) fill_span(row, span, colour);
}

void outline_rect(Canvas& canvas, int32_t x, int32_t y, int32_t w, int32_t h, int32_t thickness,
                  uint32_t colour) {
  // Sums are taken in 64 bits and narrowed with saturation: a band that far
  // off the canvas draws nothing either way.
  const auto narrow = [](int64_t v) {
    return int32_t(std::clamp<int64_t>(v, INT32_MIN, INT32_MAX));
  };
  fill_rect(canvas, x, y, w, thickness, colour);
  fill_rect(canvas, x, narrow(int64_t(y) + h - thickness), w, thickness, colour);
  fill_rect(canvas, x, y, thickness, h, colour);
  fill_rect(canvas, narrow(int64_t(x) + w - thickness), y, thickness, h, colour);
}

void draw_panel(Canvas& canvas, int32_t x, int32_t y, int32_t w, int32_t h, uint32_t fill) {
  const auto narrow = [](int64_t v) {
    return int32_t(std::clamp<int64_t>(v, INT32_MIN, INT32_MAX));
  };
  fill_rect(canvas, x, y, w, h, INK);
  fill_rect(canvas, narrow(int64_t(x) + 2), narrow(int64_t(y) + 2), narrow(int64_t(w) - 4),
            narrow(int64_t(h) - 4), fill);
}

// The weight and colour are fixed for the whole call, so the vector constants
// are made once and each row is one straight run.
__attribute__((target_clones("avx2", "default"))) static void blend_span(uint32_t* out, size_t n,
                                                                         uint32_t colour, float k) {
  const F8 cr = splat(float(red(colour))), cg = splat(float(green(colour)));
  const F8 cb = splat(float(blue(colour))), kv = splat(k);
  size_t i = 0;
  for (; i + 8 <= n; i += 8) store8(out + i, blend_pixels8(load8(out + i), cr, cg, cb, kv));
  for (; i < n; ++i) out[i] = blend_pixel(colour, out[i], k);
}

void blend_rect(Canvas& canvas, int32_t x, int32_t y, int32_t w, int32_t h, uint32_t colour,
                float alpha) {
  // A NaN alpha is no alpha at all: leaving the canvas alone beats painting black.
  const float k = std::isnan(alpha) ? 0.0f : std::clamp(alpha, 0.0f, 1.0f);
  if (k == 0.0f) return;  // (C - P) * 0 + P is P
  if (k == 1.0f) {        // (C - P) * 1 + P is C
    fill_rect(canvas, x, y, w, h, colour);
    return;
  }
  const Box box = clip_rect(canvas, x, y, w, h);
  if (box.empty()) return;
  const size_t stride = canvas.width;
  const size_t span = size_t(box.x1 - box.x0);
  uint32_t* row = canvas.pixels.data() + size_t(box.y0) * stride + size_t(box.x0);
  const size_t rows = size_t(box.y1 - box.y0);
  if (span == stride) {
    blend_span(row, span * rows, colour, k);
    return;
  }
  for (size_t r = 0; r < rows; ++r, row += stride) blend_span(row, span, colour, k);
}
