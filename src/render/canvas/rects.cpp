// Rectangle primitives: opaque fills, outlines, panels and the translucent blend_rect.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstring>

#include "render/canvas/canvas.h"
#include "render/canvas/pixel_math.h"
#include "render/canvas/simd.h"

using namespace canvas_detail;
using namespace canvas_simd;

// Plain stores, eight pixels at a time. The middle of a run is stored at
// 32-byte boundaries so that no store straddles two cache lines; the two ends
// are single unaligned stores that may overlap it. The canvas is reread every
// frame and fits in cache, so non-temporal stores would only hurt.
namespace {

CANVAS_INLINE void fill_run(uint32_t* out, size_t n, uint32_t colour, U8 v) {
  if (n < 8) {
    for (size_t i = 0; i < n; ++i) out[i] = colour;
    return;
  }
  store8(out, v);
  size_t i = 8 - (reinterpret_cast<uintptr_t>(out) / sizeof(uint32_t)) % 8;
  for (; i + 8 <= n; i += 8) *reinterpret_cast<U8*>(out + i) = v;
  store8(out + n - 8, v);
}

CANVAS_CLONES void fill_rows(const Rows& rows, uint32_t colour) {
  const U8 v = U8{} + colour;
  uint32_t* row = rows.first;
  for (size_t r = 0; r < rows.count; ++r, row += rows.stride) fill_run(row, rows.span, colour, v);
}

}  // namespace

namespace {

// Sums of coordinates are taken in 64 bits and narrowed with saturation: a
// band that far off the canvas draws nothing either way.
int32_t narrow(int64_t v) {
  return int32_t(std::clamp<int64_t>(v, INT32_MIN, INT32_MAX));
}

}  // namespace

// A plain function over the file's own clone (see CANVAS_CLONES on calls
// from other files).
void fill_pixels(uint32_t* out, size_t n, uint32_t colour) {
  fill_rows({out, n, 1, n}, colour & RGB_MASK);
}

void fill_rect(Canvas& canvas, int32_t x, int32_t y, int32_t w, int32_t h, uint32_t colour) {
  const Box box = clip_rect(canvas, x, y, w, h);
  if (box.empty() || skipped(canvas, box)) return;
  fill_rows(rows_of(canvas, box), colour & RGB_MASK);
}

void outline_rect(Canvas& canvas, int32_t x, int32_t y, int32_t w, int32_t h, int32_t thickness,
                  uint32_t colour) {
  fill_rect(canvas, x, y, w, thickness, colour);
  fill_rect(canvas, x, narrow(int64_t(y) + h - thickness), w, thickness, colour);
  fill_rect(canvas, x, y, thickness, h, colour);
  fill_rect(canvas, narrow(int64_t(x) + w - thickness), y, thickness, h, colour);
}

void draw_panel(Canvas& canvas, int32_t x, int32_t y, int32_t w, int32_t h, uint32_t fill) {
  fill_rect(canvas, x, y, w, h, INK);
  fill_rect(canvas, narrow(int64_t(x) + 2), narrow(int64_t(y) + 2), narrow(int64_t(w) - 4),
            narrow(int64_t(h) - 4), fill);
}

// The weight and colour are fixed for the whole call, so the vector constants
// are made once and each row is one straight run.
CANVAS_CLONES static void blend_rows(const Rows& rows, uint32_t colour, float k) {
  const F8 cr = splat(float(red(colour))), cg = splat(float(green(colour)));
  const F8 cb = splat(float(blue(colour))), kv = splat(k);
  uint32_t* out = rows.first;
  for (size_t r = 0; r < rows.count; ++r, out += rows.stride) {
    size_t i = 0;
    for (; i + 8 <= rows.span; i += 8) {
      store8(out + i, blend_pixels8(load8(out + i), cr, cg, cb, kv));
    }
    for (; i < rows.span; ++i) out[i] = blend_pixel(colour, out[i], k);
  }
}

namespace {

// With the colour and weight fixed, a channel's blend is a function of the
// canvas value P alone, rising by about 1 - k per step. For a large rectangle
// we look for integers (a, b) with floor((P * a + b) / 65536) equal to the
// float result for all 256 values of P, checked value by value; then each
// pixel costs three integer multiply-adds. When no such pair turns up (rare:
// weights whose float rounding lands next to a half), the float loop runs.
struct LinearBlend {
  uint32_t a = 0, b = 0;
};

// Below this many pixels the search costs more than it saves.
constexpr size_t LINEAR_MIN_PIXELS = 4096;

CANVAS_CLONES void exact_channel(uint32_t c, float k, int32_t exact[256]) {
  const F8 cv = splat(float(c)), kv = splat(k);
  const F8 lanes = {0, 1, 2, 3, 4, 5, 6, 7};
  for (int32_t p = 0; p < 256; p += 8) {
    const U8 r = blend8(cv, splat(float(p)) + lanes, kv);
    std::memcpy(exact + p, &r, sizeof r);
  }
}

bool fit_channel(uint32_t c, float k, LinearBlend& fit) {
  int32_t exact[256];
  exact_channel(c, k, exact);
  constexpr int32_t ONE = 65536;
  const int32_t guess = std::min<int32_t>(int32_t(std::lround((1.0f - k) * float(ONE))), ONE - 1);
  for (int32_t step = 0; step <= 4; ++step) {
    const int32_t a = guess + (step % 2 ? (step + 1) / 2 : -(step / 2));
    if (a < 0 || a >= ONE) continue;
    // Each P bounds b to [exact * 65536 - P * a, exact * 65536 + 65535 - P * a].
    int32_t lo = 0, hi = INT32_MAX;
    for (int32_t p = 0; p < 256; ++p) {
      const int32_t base = exact[p] * ONE - p * a;
      lo = std::max(lo, base);
      hi = std::min(hi, base + ONE - 1);
    }
    if (lo <= hi) {
      fit = {uint32_t(a), uint32_t(lo)};
      return true;
    }
  }
  return false;
}

// One pixel by the fit, for the last few of a row.
CANVAS_INLINE uint32_t linear_pixel(uint32_t p, const LinearBlend* fits) {
  return pack((red(p) * fits[0].a + fits[0].b) >> 16, (green(p) * fits[1].a + fits[1].b) >> 16,
              (blue(p) * fits[2].a + fits[2].b) >> 16);
}

// (P * a + b) stays below 2^24, so the three results drop into place with a
// mask or a shift: red is x & 0xFFFF0000, green (x >> 8) & 0xFF00, blue x >> 16.
CANVAS_CLONES void blend_rows_linear(const Rows& rows, const LinearBlend* fits) {
  const U8 ar = U8{} + fits[0].a, br = U8{} + fits[0].b;
  const U8 ag = U8{} + fits[1].a, bg = U8{} + fits[1].b;
  const U8 ab = U8{} + fits[2].a, bb = U8{} + fits[2].b;
  uint32_t* out = rows.first;
  for (size_t row = 0; row < rows.count; ++row, out += rows.stride) {
    size_t i = 0;
    for (; i + 8 <= rows.span; i += 8) {
      const U8 p = load8(out + i);
      const U8 r = (((p >> 16) & 0xFF) * ar + br) & 0xFFFF0000;
      const U8 g = ((((p >> 8) & 0xFF) * ag + bg) >> 8) & 0xFF00;
      const U8 b = ((p & 0xFF) * ab + bb) >> 16;
      store8(out + i, r | g | b);
    }
    for (; i < rows.span; ++i) out[i] = linear_pixel(out[i], fits);
  }
}

// Sixteen words holding one value for each of four pixels' B, G, R and top bytes.
__attribute__((target("avx2"))) __m256i per_pixel_words(uint32_t red, uint32_t green,
                                                        uint32_t blue) {
  uint16_t words[16];
  for (size_t i = 0; i < 16; i += 4) {
    words[i] = uint16_t(blue);
    words[i + 1] = uint16_t(green);
    words[i + 2] = uint16_t(red);
    words[i + 3] = 0;
  }
  return _mm256_loadu_si256(reinterpret_cast<const __m256i*>(words));
}

// (P * a + b) >> 16 for each word P: hi + (b >> 16) + carry (see blend_rows_linear_avx2).
__attribute__((target("avx2"), always_inline)) inline __m256i linear_words(
    __m256i p, __m256i a, __m256i no_carry_below, __m256i high_b) {
  const __m256i hi = _mm256_mulhi_epu16(p, a);
  const __m256i lo = _mm256_mullo_epi16(p, a);
  const __m256i no_carry =
      _mm256_cmpeq_epi16(_mm256_subs_epu16(lo, no_carry_below), _mm256_setzero_si256());
  return _mm256_add_epi16(_mm256_add_epi16(hi, high_b), no_carry);
}

// The same fit in sixteen-bit lanes, eight pixels (their B, G, R and top
// bytes) in two registers, with no 32-bit multiply: P * a splits into its high
// and low halves, and the low half plus b's low half carries one into the high
// half when it reaches 65536, so (P * a + b) >> 16 is hi + (b >> 16) + carry.
// The top byte's words have a = b = 0 and come out as -1, which the pack to
// bytes saturates to 0.
__attribute__((target("avx2"))) void blend_rows_linear_avx2(const Rows& rows,
                                                             const LinearBlend* fits) {
  const LinearBlend &r = fits[0], &g = fits[1], &b = fits[2];
  const __m256i a = per_pixel_words(r.a, g.a, b.a);
  // lo + (b & 0xFFFF) carries when lo > 0xFFFF - (b & 0xFFFF); the top byte never does.
  const __m256i no_carry_below = per_pixel_words(~r.b, ~g.b, ~b.b);
  // The carry is added as one plus a no-carry mask (-1 or 0).
  const __m256i high_b = per_pixel_words((r.b >> 16) + 1, (g.b >> 16) + 1, (b.b >> 16) + 1);
  const __m256i zero = _mm256_setzero_si256();
  uint32_t* out = rows.first;
  for (size_t row = 0; row < rows.count; ++row, out += rows.stride) {
    size_t i = 0;
    for (; i + 8 <= rows.span; i += 8) {
      const __m256i p = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(out + i));
      const __m256i low = linear_words(_mm256_unpacklo_epi8(p, zero), a, no_carry_below, high_b);
      const __m256i high = linear_words(_mm256_unpackhi_epi8(p, zero), a, no_carry_below, high_b);
      _mm256_storeu_si256(reinterpret_cast<__m256i*>(out + i), _mm256_packus_epi16(low, high));
    }
    for (; i < rows.span; ++i) out[i] = linear_pixel(out[i], fits);
  }
}

}  // namespace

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
  if (box.empty() || skipped(canvas, box)) return;
  const Rows rows = rows_of(canvas, box);
  LinearBlend fits[3];
  const bool linear =
      rows.span * rows.count >= LINEAR_MIN_PIXELS && fit_channel(red(colour), k, fits[0]) &&
      fit_channel(green(colour), k, fits[1]) && fit_channel(blue(colour), k, fits[2]);
  if (linear && cpu_has_avx2()) {
    blend_rows_linear_avx2(rows, fits);
  } else if (linear) {
    blend_rows_linear(rows, fits);
  } else {
    blend_rows(rows, colour, k);
  }
}
