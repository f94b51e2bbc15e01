// Round primitives: discs, rings, ellipses and the soft glow.
#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstring>

#include "render/canvas/canvas.h"
#include "render/canvas/disc_rows.h"
#include "render/canvas/pixel_math.h"
#include "render/canvas/simd.h"

using namespace canvas_detail;
using namespace canvas_simd;

namespace {

void fill_run(Canvas& canvas, int32_t row, int32_t first, int32_t last, uint32_t colour) {
  uint32_t* out = canvas.pixels.data() + size_t(row) * canvas.width;
  fill_short(out + first, size_t(last - first + 1), colour & RGB_MASK);
}

}  // namespace

void fill_disc(Canvas& canvas, float cx, float cy, float r, uint32_t colour) {
  const DiscRows disc = disc_rows(canvas, cx, cy, r);
  if (skipped(canvas, disc.box)) return;
  for (int32_t j = disc.box.y0; j < disc.box.y1; ++j) {
    int32_t first, last;
    if (disc_row_run(disc, j, first, last)) fill_run(canvas, j, first, last, colour);
  }
}

void fill_ring(Canvas& canvas, float cx, float cy, float r, float thickness, uint32_t colour) {
  const Box box = round_box(canvas, cx, cy, r, r);
  if (skipped(canvas, box)) return;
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
  if (skipped(canvas, box)) return;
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

// The light of one glow call.
struct Light {
  float cx, cy, r, strength;
  uint32_t colour;
};

// The weight at a pixel dx from the centre on a row dy2 = dy * dy away:
// (1 - min(d / r, 1))^2 * strength.
float glow_weight(const Light& g, float dx, float dy2) {
  const float q = std::sqrt(dx * dx + dy2) / g.r;
  const float t = q < 1.0f ? q : 1.0f;
  const float u = 1.0f - t;
  return u * u * g.strength;
}

bool lit(const Light& g, int32_t i, float dy2) {
  return glow_weight(g, float(i) - g.cx, dy2) > MIN_WEIGHT;
}

// The first column of lo..hi that is lit, for hi lit and the lit ones a suffix.
template <typename Lit>
int32_t first_lit(int32_t lo, int32_t hi, Lit is_lit) {
  while (lo < hi) {
    const int32_t mid = lo + (hi - lo) / 2;
    if (is_lit(mid)) {
      hi = mid;
    } else {
      lo = mid + 1;
    }
  }
  return lo;
}

// The last column of lo..hi that is lit, for lo lit and the lit ones a prefix.
template <typename Lit>
int32_t last_lit(int32_t lo, int32_t hi, Lit is_lit) {
  while (lo < hi) {
    const int32_t mid = hi - (hi - lo) / 2;
    if (is_lit(mid)) {
      lo = mid;
    } else {
      hi = mid - 1;
    }
  }
  return lo;
}

// The columns x0 <= i < x1 of one row (dy2 from the centre) that the light
// reaches, as the run first..last; false when there are none.
//
// Every step of the weight rounds monotonically (the offset from the centre,
// the squares and their sum, the root, the division, 1 - t, the products), so
// along a row the weight never rises as |i - cx| grows: the lit columns are one
// run through the column nearest the centre. `reach` is where the weight falls
// to MIN_WEIGHT in exact arithmetic; its ends are checked, with the columns
// just beyond them, by the exact rule, and bisection settles any row where
// rounding moved an end.
bool lit_run(const Light& g, int32_t x0, int32_t x1, float dy2, double reach, int32_t& first,
             int32_t& last) {
  const auto is_lit = [&](int32_t i) { return lit(g, i, dy2); };
  const double left = double(x0), right = double(x1 - 1);
  const double half2 = reach > 0.0 ? reach * reach - double(dy2) : -1.0;
  if (half2 >= 0.0) {
    const double half = std::sqrt(half2);
    const int32_t a = int32_t(std::clamp(std::ceil(double(g.cx) - half), left, right));
    const int32_t b = int32_t(std::clamp(std::floor(double(g.cx) + half), left, right));
    if (a <= b && is_lit(a) && is_lit(b) && (a == x0 || !is_lit(a - 1)) &&
        (b == x1 - 1 || !is_lit(b + 1))) {
      first = a;
      last = b;
      return true;
    }
  }
  // The brightest column is floor(cx) or the one after it, kept inside the box.
  int32_t seed = int32_t(std::clamp(std::floor(double(g.cx)), left, right));
  if (!is_lit(seed)) {
    if (seed + 1 >= x1 || !is_lit(seed + 1)) return false;
    ++seed;
  }
  first = first_lit(x0, seed, is_lit);
  last = last_lit(seed, x1 - 1, is_lit);
  return true;
}

// The light's constants as vectors.
struct LightVectors {
  F8 cx, r, strength, red, green, blue;
  bool capped;    // a strength above 1 can give weights above 1
  int32_t width;  // the canvas's rows
};

// The weights of eight pixels at columns x on a row dy2 from the centre, all
// of them lit (so the weight is above MIN_WEIGHT and only capped at 1). With
// r > 0, 1 - min(q, 1) lies in [0, 1], so a strength of at most 1 never needs
// the cap.
CANVAS_INLINE F8 weights8(F8 x, F8 dy2, const LightVectors& v) {
  const F8 dx = x - v.cx;
  const F8 q = sqrt8(dx * dx + dy2) / v.r;
  const F8 u = 1.0f - min_one(q);
  const F8 k = u * u * v.strength;
  return v.capped ? min_one(k) : k;
}

CANVAS_INLINE void blend8_at(uint32_t* out, F8 k, const LightVectors& v) {
  store8(out, blend_pixels8(load8(out), v.red, v.green, v.blue, k));
}

// The lit run first..last of a row, eight pixels at a time; `twin`, when set,
// is the row mirrored about the centre, whose weights are the same.
CANVAS_INLINE void glow_run(uint32_t* row, uint32_t* twin, int32_t first, int32_t last, F8 dy2,
                            const LightVectors& v) {
  const F8 lanes = {0, 1, 2, 3, 4, 5, 6, 7};
  const size_t n = size_t(last - first) + 1;
  if (n < 8 && v.width >= 8) {
    // Eight pixels over the run, kept inside the row: the run's are blended,
    // the others written back as they were.
    const int32_t at = std::min(first, v.width - 8);
    const F8 x = splat(float(at)) + lanes;
    const F8 k = weights8(x, dy2, v);
    const I8 in_run = (x >= float(first)) & (x <= float(last));
    for (uint32_t* out : {row, twin}) {
      if (!out) continue;
      const U8 before = load8(out + at);
      store8(out + at, select8(in_run, blend_pixels8(before, v.red, v.green, v.blue, k), before));
    }
    return;
  }
  if (n < 8) {
    const F8 k = weights8(splat(float(first)) + lanes, dy2, v);
    for (uint32_t* out : {row, twin}) {
      if (!out) continue;
      uint32_t part[8] = {};
      std::memcpy(part, out + first, n * sizeof *out);
      blend8_at(part, k, v);
      std::memcpy(out + first, part, n * sizeof *out);
    }
    return;
  }
  // The last eight pixels are worked out from the canvas before the loop
  // writes any of them and stored after it: where they overlap its last
  // stores they carry the same values, so no pixel is blended twice.
  uint32_t* row_end = row + first + n - 8;
  uint32_t* twin_end = twin ? twin + first + n - 8 : nullptr;
  const F8 k_end = weights8(splat(float(last - 7)) + lanes, dy2, v);
  const U8 row_tail = blend_pixels8(load8(row_end), v.red, v.green, v.blue, k_end);
  const U8 twin_tail =
      twin_end ? blend_pixels8(load8(twin_end), v.red, v.green, v.blue, k_end) : U8{};
  F8 x = splat(float(first)) + lanes;
  for (size_t i = first; i + 8 <= size_t(first) + n; i += 8, x += 8.0f) {
    const F8 k = weights8(x, dy2, v);
    blend8_at(row + i, k, v);
    if (twin) blend8_at(twin + i, k, v);
  }
  store8(row_end, row_tail);
  if (twin_end) store8(twin_end, twin_tail);
}

// A lit run whose middle is mirrored about a centre on the whole column c:
// columns c + a and c - a have the same dx * dx and so the same weight. Each
// weight vector for c + a .. c + a + 7 also serves, reversed and shifted by
// one lane into the next vector, the eight columns c - a - 8 .. c - a - 1. The
// columns left over at either end, where the run is cut short on one side,
// are drawn plainly.
CANVAS_INLINE void glow_run_mirrored(uint32_t* row, uint32_t* twin, int32_t first, int32_t last,
                                     int32_t c, F8 dy2, const LightVectors& v) {
  const F8 lanes = {0, 1, 2, 3, 4, 5, 6, 7};
  int32_t a = 0;
  F8 k_next = weights8(splat(float(c)) + lanes, dy2, v);
  for (; c + a + 7 <= last && c - a - 8 >= first; a += 8) {
    const F8 k = k_next;
    k_next = weights8(splat(float(c + a + 8)) + lanes, dy2, v);
    const F8 k_left = __builtin_shufflevector(k, k_next, 8, 7, 6, 5, 4, 3, 2, 1);
    blend8_at(row + c + a, k, v);
    blend8_at(row + c - a - 8, k_left, v);
    if (twin) {
      blend8_at(twin + c + a, k, v);
      blend8_at(twin + c - a - 8, k_left, v);
    }
  }
  if (c + a <= last) glow_run(row, twin, c + a, last, dy2, v);
  if (first <= c - a - 1) glow_run(row, twin, first, c - a - 1, dy2, v);
}

// A glow of positive radius and strength with a finite centre, row by row
// over its lit runs only.
struct GlowArea {
  uint32_t* pixels;
  size_t stride;
  Box box;
  Light light;
  double reach;
};

// Rows (or columns) mirrored about a centre on a whole row have the same
// dy * dy (every offset is a whole number, exact in floats here), so one set
// of weights serves both. Returns the centre row, or a row no box reaches.
int64_t mirror_row(float cy) {
  constexpr float EXACT = 1 << 22;  // whole numbers this size and their offsets are exact
  if (std::fabs(cy) < EXACT && cy == std::floor(cy)) return int64_t(cy);
  return INT64_MIN / 4;
}

CANVAS_CLONES void glow_rows(const GlowArea& area) {
  const Light& g = area.light;
  const LightVectors v = {splat(g.cx),
                          splat(g.r),
                          splat(g.strength),
                          splat(float(red(g.colour))),
                          splat(float(green(g.colour))),
                          splat(float(blue(g.colour))),
                          !(g.strength <= 1.0f),
                          int32_t(area.stride)};
  const int64_t centre = mirror_row(g.cy);
  const int64_t centre_column = mirror_row(g.cx);
  const Box& box = area.box;
  for (int32_t j = box.y0; j < box.y1; ++j) {
    const int64_t mirror = 2 * centre - j;
    if (mirror < j && mirror >= box.y0) continue;  // drawn with its twin
    const bool twinned = mirror > j && mirror < box.y1;
    const float dy = float(j) - g.cy;
    const float dy2 = dy * dy;
    int32_t first, last;
    if (!lit_run(g, box.x0, box.x1, dy2, area.reach, first, last)) continue;
    uint32_t* row = area.pixels + size_t(j) * area.stride;
    uint32_t* twin = twinned ? area.pixels + size_t(mirror) * area.stride : nullptr;
    if (centre_column >= first && centre_column <= last) {
      glow_run_mirrored(row, twin, first, last, int32_t(centre_column), splat(dy2), v);
    } else {
      glow_run(row, twin, first, last, splat(dy2), v);
    }
  }
}

}  // namespace

namespace {

// The columns x0 <= i < x1 of one row of a soft disc, eight at a time.
CANVAS_CLONES void soft_disc_rows(uint32_t* pixels, size_t stride, const Box& box, float cx,
                                  float cy, float r2, uint32_t colour, float strength) {
  const F8 lanes = {0, 1, 2, 3, 4, 5, 6, 7};
  const F8 cr = splat(float(red(colour))), cg = splat(float(green(colour)));
  const F8 cb = splat(float(blue(colour)));
  for (int32_t j = box.y0; j < box.y1; ++j) {
    const float dy = float(j) - cy;
    const F8 dy2 = splat(dy * dy);
    uint32_t* row = pixels + size_t(j) * stride;
    for (int32_t i = box.x0; i < box.x1; i += 8) {
      const F8 dx = (splat(float(i)) + lanes) - cx;
      const F8 d2 = dx * dx + dy2;
      const F8 w = (1.0f - d2 / r2) * strength;
      // clamp(w, 0, 1) as blend_point takes it; NaN and 0 leave the pixel alone.
      const F8 k = min_one((F8)((I8)w & (I8)(w > 0.0f)));
      const I8 lit = (I8)(d2 < r2) & (I8)(w > 0.0f) & (I8)(lanes < float(box.x1 - i));
      if (!any8(lit)) continue;
      if (i + 8 <= box.x1) {
        const U8 before = load8(row + i);
        store8(row + i, select8(lit, blend_pixels8(before, cr, cg, cb, k), before));
        continue;
      }
      // The row's last few pixels, through a buffer of eight.
      const size_t n = size_t(box.x1 - i);
      uint32_t part[8] = {};
      std::memcpy(part, row + i, n * sizeof *part);
      const U8 before = load8(part);
      store8(part, select8(lit, blend_pixels8(before, cr, cg, cb, k), before));
      std::memcpy(row + i, part, n * sizeof *part);
    }
  }
}

// The glow over the part `box` of its own clipped box.
void glow_in(Canvas& canvas, const Box& box, const Light& light) {
  if (box.empty() || skipped(canvas, box)) return;
  const float cx = light.cx, cy = light.cy, r = light.r, strength = light.strength;
  if (!(r > 0.0f)) {
    // A radius of zero or less (or NaN) leaves a box of at most one pixel,
    // and there the weight need not fall with distance: test it plainly.
    for (int32_t j = box.y0; j < box.y1; ++j) {
      const float dy = float(j) - cy;
      for (int32_t i = box.x0; i < box.x1; ++i) {
        const float k = glow_weight(light, float(i) - cx, dy * dy);
        uint32_t& p = canvas.pixels[size_t(j) * canvas.width + size_t(i)];
        if (k > MIN_WEIGHT) p = blend_pixel(light.colour, p, k < 1.0f ? k : 1.0f);
      }
    }
    return;
  }
  // With r > 0 the weight is at most the strength; an endless centre puts
  // every pixel endlessly far (or NaN) away.
  if (!(strength > MIN_WEIGHT) || !std::isfinite(cx) || !std::isfinite(cy)) return;
  const double reach = double(r) * (1.0 - std::sqrt(double(MIN_WEIGHT) / double(strength)));
  glow_rows({canvas.pixels.data(), canvas.width, box, light, reach});
}

// Integer pixel positions and truncated bounds: the light is centred on pixel
// corners, as the lamps and spotlights were laid out. Only pixels within the
// lit reach are ever written (a weight at most MIN_WEIGHT is not), so the box
// stops there, two pixels out for rounding: a frame redrawn where a lamp
// flickers redraws that much less.
Box glow_box(const Canvas& canvas, float cx, float cy, float r, float strength) {
  float bound = r;
  if (r > 0.0f && strength > MIN_WEIGHT) {
    const double lit = double(r) * (1.0 - std::sqrt(double(MIN_WEIGHT) / double(strength))) + 2.0;
    if (lit < double(r)) bound = float(lit);
  }
  return clip_inclusive(canvas, trunc_i32(cx - bound), trunc_i32(cy - bound),
                        trunc_i32(cx + bound), trunc_i32(cy + bound));
}

}  // namespace

void glow(Canvas& canvas, float cx, float cy, float r, uint32_t colour, float strength) {
  glow_in(canvas, glow_box(canvas, cx, cy, r, strength), {cx, cy, r, strength, colour});
}

void glow_within(Canvas& canvas, Rect clip, float cx, float cy, float r, uint32_t colour,
                 float strength) {
  const Box box = glow_box(canvas, cx, cy, r, strength);
  const Box cut = clip_rect(canvas, clip.x, clip.y, clip.w, clip.h);
  glow_in(canvas,
          {std::max(box.x0, cut.x0), std::max(box.y0, cut.y0), std::min(box.x1, cut.x1),
           std::min(box.y1, cut.y1)},
          {cx, cy, r, strength, colour});
}

void glow_around(Canvas& canvas, Rect hidden, float cx, float cy, float r, uint32_t colour,
                 float strength) {
  const Box box = glow_box(canvas, cx, cy, r, strength);
  const Light light{cx, cy, r, strength, colour};
  const Box cut = clip_rect(canvas, hidden.x, hidden.y, hidden.w, hidden.h);
  const Box inside = {std::max(box.x0, cut.x0), std::max(box.y0, cut.y0), std::min(box.x1, cut.x1),
                      std::min(box.y1, cut.y1)};
  if (inside.empty()) {
    glow_in(canvas, box, light);
    return;
  }
  // The box less the hidden part: the rows above and below it, then the
  // columns left and right of it.
  glow_in(canvas, {box.x0, box.y0, box.x1, inside.y0}, light);
  glow_in(canvas, {box.x0, inside.y1, box.x1, box.y1}, light);
  glow_in(canvas, {box.x0, inside.y0, inside.x0, inside.y1}, light);
  glow_in(canvas, {inside.x1, inside.y0, box.x1, inside.y1}, light);
}

void soft_disc(Canvas& canvas, float cx, float cy, float r, uint32_t colour, float strength) {
  const Box d = drawable(canvas);
  const int64_t left = std::max(trunc_i32(cx - r), d.x0);
  const int64_t right = std::min<int64_t>(trunc_i32(cx + r), d.x1);
  const int64_t top = std::max(trunc_i32(cy - r), d.y0);
  const int64_t bottom = std::min<int64_t>(trunc_i32(cy + r), d.y1);
  if (left >= right || top >= bottom) return;
  const Box box{int32_t(left), int32_t(top), int32_t(right), int32_t(bottom)};
  if (skipped(canvas, box)) return;
  soft_disc_rows(canvas.pixels.data(), canvas.width, box, cx, cy, r * r, colour & RGB_MASK,
                 strength);
}
