// Eight-pixel vector helpers for the canvas's hot loops. Internal to the canvas module.
//
// Every operation here is the IEEE single-precision operation its scalar twin in
// pixel_math.h performs (sub, mul, add, div, sqrt, compare), lane by lane, so a
// vector loop gives bit-identical pixels. The functions are always inlined into
// callers built with target_clones, which pick the widest instructions the CPU has.
#pragma once

#include <immintrin.h>

#include <cstdint>
#include <cstring>

#include "render/canvas/pixel_math.h"

// The helpers below are always inlined (even unoptimised), so how a 32-byte
// vector would be passed between real functions never matters; the note stays
// off in the canvas files that use them. Vector values must never cross a call
// that is not inlined (a lambda, say): a baseline callee and an AVX2 caller
// would disagree on where the argument lives.
#pragma GCC diagnostic ignored "-Wpsabi"

namespace canvas_simd {

using F8 = float __attribute__((vector_size(32)));
using I8 = int32_t __attribute__((vector_size(32)));
using U8 = uint32_t __attribute__((vector_size(32)));

#define CANVAS_INLINE inline __attribute__((always_inline))

// The hot loops are built twice, for AVX2 and for the x86-64 baseline, and the
// loader picks one at start-up. Defining CANVAS_CLONES empty builds only the
// baseline (to test that path on an AVX2 machine).
//
// Clang 14 checks the vector arguments of every call in a cloned function
// against the first clone named, before the always-inlined helpers are folded
// in: named first, "avx2" makes each call an AVX caller of a baseline callee,
// which it rejects as an ABI mismatch. Naming "default" first leaves only the
// note silenced above; the dispatch and both bodies are the same either way.
// Clang 14 also gets a call to a clone from another file wrong (it calls the
// resolver itself), so clones stay file-local and other files reach them
// through a plain function.
#ifndef CANVAS_CLONES
#if defined(__clang__)
#define CANVAS_CLONES __attribute__((target_clones("default", "avx2")))
#else
#define CANVAS_CLONES __attribute__((target_clones("avx2", "default")))
#endif
#endif

CANVAS_INLINE U8 load8(const void* p) {
  U8 v;
  std::memcpy(&v, p, sizeof v);
  return v;
}

CANVAS_INLINE void store8(void* p, U8 v) {
  std::memcpy(p, &v, sizeof v);
}

CANVAS_INLINE F8 splat(float v) {
  return F8{} + v;
}

CANVAS_INLINE F8 to_float(U8 v) {
  return __builtin_convertvector((I8)v, F8);
}

// Rounds non-negative values below 256 to nearest, halves up: the lanes that
// std::round (halves away from zero) gives for them (see BELOW_HALF).
CANVAS_INLINE U8 round_nonneg(F8 x) {
  return (U8) __builtin_convertvector(x + canvas_detail::BELOW_HALF, I8);
}

// (C - P) * k + P for one channel; C, P in 0..255 and 0 <= k <= 1, so the
// result stays within [0, 255].
CANVAS_INLINE U8 blend8(F8 c, F8 p, F8 k) {
  return round_nonneg((c - p) * k + p);
}

// Blends colour channels (cr, cg, cb) over eight canvas pixels at weights k.
CANVAS_INLINE U8 blend_pixels8(U8 pixels, F8 cr, F8 cg, F8 cb, F8 k) {
  const F8 pr = to_float((pixels >> 16) & 0xFF);
  const F8 pg = to_float((pixels >> 8) & 0xFF);
  const F8 pb = to_float(pixels & 0xFF);
  return (blend8(cr, pr, k) << 16) | (blend8(cg, pg, k) << 8) | blend8(cb, pb, k);
}

// Correctly rounded square roots, as std::sqrt gives for each lane. Split and
// joined in registers: going through memory would stall the store forwarding.
CANVAS_INLINE F8 sqrt8(F8 v) {
  using F4 = float __attribute__((vector_size(16)));
  const F4 lo = _mm_sqrt_ps(__builtin_shufflevector(v, v, 0, 1, 2, 3));
  const F4 hi = _mm_sqrt_ps(__builtin_shufflevector(v, v, 4, 5, 6, 7));
  return __builtin_shufflevector(lo, hi, 0, 1, 2, 3, 4, 5, 6, 7);
}

// True when any lane of a comparison mask is set.
CANVAS_INLINE bool any8(I8 mask) {
  uint64_t words[4];
  std::memcpy(words, &mask, sizeof words);
  return (words[0] | words[1] | words[2] | words[3]) != 0;
}

// A comparison mask as eight bits, lane i as bit i.
CANVAS_INLINE uint32_t bits8(I8 mask) {
  const F8 m = (F8)mask;
  return uint32_t(_mm_movemask_ps(__builtin_shufflevector(m, m, 0, 1, 2, 3))) |
         uint32_t(_mm_movemask_ps(__builtin_shufflevector(m, m, 4, 5, 6, 7))) << 4;
}

// True when every lane of a comparison mask is set.
CANVAS_INLINE bool all8(I8 mask) {
  uint64_t words[4];
  std::memcpy(words, &mask, sizeof words);
  return (words[0] & words[1] & words[2] & words[3]) == ~uint64_t(0);
}

// Light added to one channel: min(P + S * k, 255), truncated; NaN gives 255.
CANVAS_INLINE U8 add_light8(F8 p, F8 s, F8 k) {
  const F8 v = p + s * k;
  const I8 below = v < 255.0f;
  const F8 capped = (F8)(((I8)v & below) | ((I8)splat(255.0f) & ~below));
  return (U8) __builtin_convertvector(capped, I8);
}

// Lanes where mask is all ones take a, the others b.
CANVAS_INLINE U8 select8(I8 mask, U8 a, U8 b) {
  return ((U8)mask & a) | (~(U8)mask & b);
}

// min(v, 1) as the scalar code writes it: (v < 1) ? v : 1, so NaN gives 1.
CANVAS_INLINE F8 min_one(F8 v) {
  const I8 below = v < 1.0f;
  return (F8)(((I8)v & below) | ((I8)splat(1.0f) & ~below));
}

}  // namespace canvas_simd
