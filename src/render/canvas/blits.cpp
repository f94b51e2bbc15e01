// Picture primitives: the 1:1 blit, blended or added as light, and the scaled blit.
#include <immintrin.h>

#include <cstddef>
#include <cstdint>

#include "render/canvas/canvas.h"
#include "render/canvas/pixel_math.h"
#include "render/canvas/simd.h"

using namespace canvas_detail;
using namespace canvas_simd;

namespace {

// A picture whose bytes are fewer than its size claims is never read past its end.
bool well_formed(const Picture& picture) {
  return uint64_t(picture.rgba.size()) / 4 >= uint64_t(picture.width) * picture.height;
}

// A picture word (R, G, B, A bytes) as a canvas pixel 0x00RRGGBB.
uint32_t canvas_rgb(uint32_t word) {
  return ((word & 0xFF) << 16) | (word & 0xFF00) | ((word >> 16) & 0xFF);
}

// The weight of one picture pixel: alpha / 255 * opacity.
float pixel_weight(uint32_t alpha, float opacity) {
  return float(alpha) / 255.0f * opacity;
}

uint32_t add_channel(uint32_t p, uint32_t s, float k) {
  const float v = float(p) + float(s) * k;
  return uint32_t(v < 255.0f ? v : 255.0f);
}

// The clipped part of a blit: `rows` runs of `n` pixels in both.
struct BlitRows {
  uint32_t* out;
  size_t out_stride;  // pixels
  const uint8_t* src;
  size_t src_stride;  // bytes
  size_t n, rows;
};

// A NaN weight never passes the k > 0.004 test, so a NaN opacity draws
// nothing, and alpha 0 is never written.
CANVAS_INLINE void blit_row(uint32_t* out, const uint8_t* src, size_t n, float opacity,
                            bool additive) {
  const F8 op = splat(opacity);
  size_t i = 0;
  for (; i + 8 <= n; i += 8) {
    const U8 s = load8(src + i * 4);
    const F8 k = to_float(s >> 24) / 255.0f * op;
    const I8 lit = k > MIN_WEIGHT;
    if (!any8(lit)) continue;
    const U8 before = load8(out + i);
    const F8 sr = to_float(s & 0xFF), sg = to_float((s >> 8) & 0xFF);
    const F8 sb = to_float((s >> 16) & 0xFF);
    U8 after;
    if (additive) {
      after = (add_light8(to_float((before >> 16) & 0xFF), sr, k) << 16) |
              (add_light8(to_float((before >> 8) & 0xFF), sg, k) << 8) |
              add_light8(to_float(before & 0xFF), sb, k);
    } else if (all8(k >= 1.0f)) {
      // Weight 1 everywhere: (S - P) * 1 + P is S.
      after = ((s & 0xFF) << 16) | (s & 0xFF00) | ((s >> 16) & 0xFF);
    } else {
      after = blend_pixels8(before, sr, sg, sb, min_one(k));
    }
    store8(out + i, select8(lit, after, before));
  }
  for (; i < n; ++i) {
    const uint32_t word = picture_word(src + i * 4);
    const float k = pixel_weight(word >> 24, opacity);
    if (!(k > MIN_WEIGHT)) continue;
    const uint32_t p = out[i];
    if (additive) {
      out[i] =
          pack(add_channel(red(p), word & 0xFF, k), add_channel(green(p), (word >> 8) & 0xFF, k),
               add_channel(blue(p), (word >> 16) & 0xFF, k));
    } else {
      out[i] = blend_pixel(canvas_rgb(word), p, k < 1.0f ? k : 1.0f);
    }
  }
}

CANVAS_CLONES void blit_rows(const BlitRows& b, float opacity, bool additive) {
  for (size_t r = 0; r < b.rows; ++r) {
    blit_row(b.out + r * b.out_stride, b.src + r * b.src_stride, b.n, opacity, additive);
  }
}

// At opacity 1 a picture pixel's weight is fl(alpha / 255), and the float blend
// (S - P) * w + P, rounded, equals the integer (S * a + P * (255 - a) + 127) / 255
// for every alpha from 2 up and every S and P: the exact value never lies
// within float error of a half (the test checks all 2^24 cases). Alpha 0 and 1
// weigh at most 0.004 and are skipped. The division is the pixman identity
// (t * 257) >> 16 with t = v + 128.
// (S * a + P * (255 - a) + 127) / 255 on sixteen 16-bit channels: two pixels per lane.
__attribute__((target("avx2"))) inline __m256i mix_unit_avx2(__m256i s, __m256i inverse,
                                                             __m256i colour_index,
                                                             __m256i alpha_index, __m256i p16) {
  const __m256i v = _mm256_add_epi16(
      _mm256_mullo_epi16(_mm256_shuffle_epi8(s, colour_index), _mm256_shuffle_epi8(s, alpha_index)),
      _mm256_mullo_epi16(p16, _mm256_shuffle_epi8(inverse, alpha_index)));
  return _mm256_mulhi_epu16(_mm256_add_epi16(v, _mm256_set1_epi16(128)), _mm256_set1_epi16(257));
}

__attribute__((target("avx2"))) inline void blit_row_unit_avx2(uint32_t* out, const uint8_t* src,
                                                               size_t n) {
  // Per 128-bit lane of four pixels: R, G, B of two pixels as 16-bit canvas-order
  // channels (B, G, R, 0), and their alpha (0 in the top channel, so the top
  // byte comes out 0 whatever the canvas held there).
  const __m256i colour_lo =
      _mm256_setr_epi8(2, -1, 1, -1, 0, -1, -1, -1, 6, -1, 5, -1, 4, -1, -1, -1, 2, -1, 1, -1, 0,
                       -1, -1, -1, 6, -1, 5, -1, 4, -1, -1, -1);
  const __m256i colour_hi =
      _mm256_setr_epi8(10, -1, 9, -1, 8, -1, -1, -1, 14, -1, 13, -1, 12, -1, -1, -1, 10, -1, 9, -1,
                       8, -1, -1, -1, 14, -1, 13, -1, 12, -1, -1, -1);
  const __m256i alpha_lo =
      _mm256_setr_epi8(3, -1, 3, -1, 3, -1, -1, -1, 7, -1, 7, -1, 7, -1, -1, -1, 3, -1, 3, -1, 3,
                       -1, -1, -1, 7, -1, 7, -1, 7, -1, -1, -1);
  const __m256i alpha_hi =
      _mm256_setr_epi8(11, -1, 11, -1, 11, -1, -1, -1, 15, -1, 15, -1, 15, -1, -1, -1, 11, -1, 11,
                       -1, 11, -1, -1, -1, 15, -1, 15, -1, 15, -1, -1, -1);
  const __m256i to_canvas =
      _mm256_setr_epi8(2, 1, 0, -1, 6, 5, 4, -1, 10, 9, 8, -1, 14, 13, 12, -1, 2, 1, 0, -1, 6, 5, 4,
                       -1, 10, 9, 8, -1, 14, 13, 12, -1);
  const __m256i zero = _mm256_setzero_si256(), ones = _mm256_set1_epi32(-1);
  const __m256i one = _mm256_set1_epi32(1), opaque = _mm256_set1_epi32(255);
  size_t i = 0;
  for (; i + 8 <= n; i += 8) {
    const __m256i s = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(src + i * 4));
    const __m256i alpha = _mm256_srli_epi32(s, 24);
    const __m256i drawn = _mm256_cmpgt_epi32(alpha, one);
    if (_mm256_testz_si256(drawn, drawn)) continue;
    __m256i* dst = reinterpret_cast<__m256i*>(out + i);
    if (_mm256_testc_si256(_mm256_cmpeq_epi32(alpha, opaque), ones)) {
      _mm256_storeu_si256(dst, _mm256_shuffle_epi8(s, to_canvas));
      continue;
    }
    const __m256i p = _mm256_loadu_si256(dst);
    const __m256i inverse = _mm256_xor_si256(s, ones);
    const __m256i lo =
        mix_unit_avx2(s, inverse, colour_lo, alpha_lo, _mm256_unpacklo_epi8(p, zero));
    const __m256i hi =
        mix_unit_avx2(s, inverse, colour_hi, alpha_hi, _mm256_unpackhi_epi8(p, zero));
    _mm256_storeu_si256(dst, _mm256_blendv_epi8(p, _mm256_packus_epi16(lo, hi), drawn));
  }
  for (; i < n; ++i) {
    const uint32_t word = picture_word(src + i * 4);
    const uint32_t a = word >> 24;
    if (a < 2) continue;
    const uint32_t p = out[i];
    const auto mix = [&](uint32_t sc, uint32_t pc) {
      return (sc * a + pc * (255 - a) + 127) / 255;
    };
    out[i] = pack(mix(word & 0xFF, red(p)), mix((word >> 8) & 0xFF, green(p)),
                  mix((word >> 16) & 0xFF, blue(p)));
  }
}

__attribute__((target("avx2"))) void blit_rows_unit_avx2(const BlitRows& b) {
  for (size_t r = 0; r < b.rows; ++r) {
    blit_row_unit_avx2(b.out + r * b.out_stride, b.src + r * b.src_stride, b.n);
  }
}

// v / 255 for 0 <= v <= 255 * 255, exactly, without a division.
uint32_t div255(uint32_t v) {
  return (v * 0x8081u) >> 23;
}

uint32_t mix_channel(uint32_t s, uint32_t p, uint32_t a) {
  return div255(s * a + p * (255 - a));
}

}  // namespace

void blit(Canvas& canvas, const Picture& picture, int32_t x, int32_t y, float opacity,
          bool additive) {
  if (!well_formed(picture)) return;
  const Box box = clip_rect(canvas, x, y, picture.width, picture.height);
  if (box.empty() || skipped(canvas, box)) return;
  const size_t v = size_t(int64_t(box.y0) - y), u = size_t(int64_t(box.x0) - x);
  const BlitRows rows{canvas.pixels.data() + size_t(box.y0) * canvas.width + size_t(box.x0),
                      canvas.width,
                      picture.rgba.data() + (v * picture.width + u) * 4,
                      size_t(picture.width) * 4,
                      size_t(box.x1 - box.x0),
                      size_t(box.y1 - box.y0)};
  if (!additive && opacity == 1.0f && cpu_has_avx2()) {
    blit_rows_unit_avx2(rows);
  } else {
    blit_rows(rows, opacity, additive);
  }
}

void blit_scaled(Canvas& canvas, const Picture& picture, int32_t x, int32_t y, int32_t w,
                 int32_t h) {
  if (picture.width == 0 || picture.height == 0 || w <= 0 || h <= 0) return;
  if (!well_formed(picture)) return;
  const Box box = clip_rect(canvas, x, y, w, h);
  if (box.empty() || skipped(canvas, box)) return;
  const uint64_t pw = picture.width, tw = uint64_t(w);
  const uint64_t step = pw / tw, step_rest = pw % tw;
  const uint64_t c0 = uint64_t(int64_t(box.x0) - x);
  for (int32_t j = box.y0; j < box.y1; ++j) {
    const uint64_t r = uint64_t(int64_t(j) - y);
    const uint8_t* src_row =
        picture.rgba.data() + (uint64_t(picture.height) * r / uint64_t(h)) * pw * 4;
    uint32_t* out = canvas.pixels.data() + size_t(j) * canvas.width;
    // Source column c * pw / w, kept as quotient and remainder as c advances.
    uint64_t q = c0 * pw / tw, rest = c0 * pw % tw;
    for (int32_t i = box.x0; i < box.x1; ++i) {
      const uint32_t word = picture_word(src_row + q * 4);
      const uint32_t a = word >> 24;
      if (a == 255) {
        out[i] = canvas_rgb(word);
      } else if (a != 0) {
        const uint32_t p = out[i];
        out[i] =
            pack(mix_channel(word & 0xFF, red(p), a), mix_channel((word >> 8) & 0xFF, green(p), a),
                 mix_channel((word >> 16) & 0xFF, blue(p), a));
      }
      q += step;
      rest += step_rest;
      if (rest >= tw) {
        rest -= tw;
        ++q;
      }
    }
  }
}
