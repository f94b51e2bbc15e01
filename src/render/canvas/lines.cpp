// Line-like primitives: thin and thick lines, even-odd polygons and their ink outlines.
#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <vector>

#include "render/canvas/canvas.h"
#include "render/canvas/disc_rows.h"
#include "render/canvas/pixel_math.h"
#include "render/canvas/simd.h"

using namespace canvas_detail;
using namespace canvas_simd;

namespace {

// The points P(s) = start + (end - start) * s / n, s = 0 .. n, that a line or an
// outline edge is stamped at.
struct Stamps {
  float x0, y0, dx, dy;
  int32_t n;

  float x(int32_t s) const { return x0 + dx * float(s) / float(n); }
  float y(int32_t s) const { return y0 + dy * float(s) / float(n); }
};

Stamps stamps_between(float x0, float y0, float x1, float y1) {
  const float dx = x1 - x0, dy = y1 - y0;
  const float length = std::sqrt(dx * dx + dy * dy);
  return {x0, y0, dx, dy, std::max(1, trunc_i32(std::ceil(length)))};
}

// The first s in [lo, hi] where pred holds, for pred false then true along s;
// hi + 1 when it never holds.
template <typename Pred>
int64_t first_where(int64_t lo, int64_t hi, Pred pred) {
  int64_t a = lo, b = hi + 1;
  while (a < b) {
    const int64_t mid = a + (b - a) / 2;
    if (pred(int32_t(mid))) {
      b = mid;
    } else {
      a = mid + 1;
    }
  }
  return a;
}

// Narrows [first, last] to the stamps whose coordinate lies in [lo, hi]. The
// coordinate moves one way along s, so those stamps are one run.
template <typename Coord>
void narrow_run(int64_t& first, int64_t& last, float delta, float lo, float hi, Coord coord) {
  if (first > last) return;
  if (delta >= 0.0f) {
    first = std::max(first, first_where(first, last, [&](int32_t s) { return coord(s) >= lo; }));
    last = std::min(last, first_where(first, last, [&](int32_t s) { return coord(s) > hi; }) - 1);
  } else {
    first = std::max(first, first_where(first, last, [&](int32_t s) { return coord(s) <= hi; }));
    last = std::min(last, first_where(first, last, [&](int32_t s) { return coord(s) < lo; }) - 1);
  }
}

// The discs of one radius stamped at the points first..last of `line`, filled
// as runs: each row keeps the union of its discs' runs as one growing run,
// filled when a disc's run no longer touches it (or at the end). A pixel is
// filled exactly when some disc covers it, as stamping disc by disc would
// fill it, but each row of a line is filled once instead of once per disc.
//
// Consecutive stamps lie at most a pixel apart, so a disc's run on a row
// mostly overlaps the row's union already: when its whole box lies within the
// union it cannot widen it; when the column nearest its centre lies in the
// union, testing the columns just beyond each end (then walking on while they
// pass) finds by how much it widens it.
void stamp_discs(Canvas& canvas, const Stamps& line, int64_t first, int64_t last, float radius,
                 uint32_t colour) {
  struct Run {
    int32_t lo, hi;  // empty while lo > hi
  };
  // Reused from call to call on each thread, like the polygon's crossings.
  thread_local std::vector<Run> rows;

  // The stamps' rows move one way along the line, so its ends bound them.
  const auto top = [&](int64_t s) { return trunc_i32(std::floor(line.y(int32_t(s)) - radius)); };
  const auto bottom = [&](int64_t s) { return trunc_i32(std::ceil(line.y(int32_t(s)) + radius)); };
  const Box area = drawable(canvas);
  const int64_t row0 = std::max<int64_t>(std::min(top(first), top(last)), area.y0);
  const int64_t row_end =
      std::min<int64_t>(int64_t(std::max(bottom(first), bottom(last))) + 1, area.y1);
  if (area.empty() || row0 >= row_end) return;
  rows.assign(size_t(row_end - row0), Run{1, 0});
  colour &= RGB_MASK;
  uint32_t* const pixels = canvas.pixels.data();
  const size_t stride = canvas.width;
  const auto flush = [&](int32_t j, const Run& run) {
    if (run.lo > run.hi) return;
    fill_short(pixels + size_t(j) * stride + size_t(run.lo), size_t(run.hi - run.lo + 1), colour);
  };
  for (int64_t s = first; s <= last; ++s) {
    const DiscRows disc = disc_rows(canvas, line.x(int32_t(s)), line.y(int32_t(s)), radius);
    const Box& box = disc.box;
    for (int32_t j = box.y0; j < box.y1; ++j) {
      Run& run = rows[size_t(j - row0)];
      // Inside a long line's row the union already spans the whole box.
      if (run.lo <= box.x0 && box.x1 - 1 <= run.hi) continue;
      if (run.lo <= disc.seed && disc.seed <= run.hi) {
        const float dy = centre_offset(j, disc.cy);
        const float dy2 = dy * dy;
        const auto inside = [&](int32_t i) {
          const float dx = centre_offset(i, disc.cx);
          return dx * dx + dy2 <= disc.r2;
        };
        if (!inside(disc.seed)) continue;  // the disc misses this row
        while (run.lo > box.x0 && inside(run.lo - 1)) --run.lo;
        while (run.hi < box.x1 - 1 && inside(run.hi + 1)) ++run.hi;
        continue;
      }
      int32_t lo, hi;
      if (!disc_row_run(disc, j, lo, hi)) continue;
      if (run.lo <= run.hi && lo <= run.hi + 1 && hi >= run.lo - 1) {
        run = {std::min(run.lo, lo), std::max(run.hi, hi)};
        continue;
      }
      flush(j, run);
      run = {lo, hi};
    }
  }
  for (size_t r = 0; r < rows.size(); ++r) flush(int32_t(row0 + int64_t(r)), rows[r]);
}

// Discs up to this radius (the ink outlines, most strokes) are gathered as bits.
constexpr float NARROW_RADIUS = 4.0f;

// The discs of one small radius stamped at the points first..last of `line`,
// gathered as bits: each disc tests every pixel of its box, eight columns at a
// time, exactly as its rows are tested one by one, and sets the bits of those
// inside; then each row's runs of set bits are filled once. A pixel is filled
// exactly when some disc covers it, without a branch per disc and row.
CANVAS_CLONES void stamp_narrow_discs(Canvas& canvas, const Stamps& line, int64_t first,
                                      int64_t last, float radius, uint32_t colour) {
  // Reused from call to call on each thread, like the polygon's crossings.
  thread_local std::vector<uint64_t> bits;
  const Box area = drawable(canvas);
  if (area.empty()) return;
  // The stamps move one way along each axis, so the ends' boxes bound them all.
  const auto low = [&](float v) { return int64_t(trunc_i32(std::floor(v - radius))); };
  const auto high = [&](float v) { return int64_t(trunc_i32(std::ceil(v + radius))) + 1; };
  const float xa = line.x(int32_t(first)), xb = line.x(int32_t(last));
  const float ya = line.y(int32_t(first)), yb = line.y(int32_t(last));
  const int64_t col0 = std::max<int64_t>(std::min(low(xa), low(xb)), area.x0);
  const int64_t col_end = std::min<int64_t>(std::max(high(xa), high(xb)), area.x1);
  const int64_t row0 = std::max<int64_t>(std::min(low(ya), low(yb)), area.y0);
  const int64_t row_end = std::min<int64_t>(std::max(high(ya), high(yb)), area.y1);
  if (col0 >= col_end || row0 >= row_end) return;
  // A spare word at the end of each row: a run always meets a clear bit.
  const size_t words = size_t(col_end - col0 + 63) / 64 + 1;
  bits.assign(words * size_t(row_end - row0), 0);

  const F8 lanes = {0, 1, 2, 3, 4, 5, 6, 7};
  const float r2 = radius * radius;
  for (int64_t s = first; s <= last; ++s) {
    const float px = line.x(int32_t(s)), py = line.y(int32_t(s));
    const Box box = round_box(area, px, py, radius, radius);
    for (int32_t c = box.x0; c < box.x1; c += 8) {
      const F8 dx = ((splat(float(c)) + lanes) + 0.5f) - px;  // centre_offset, lane by lane
      const F8 dx2 = dx * dx;
      const uint32_t valid = box.x1 - c >= 8 ? 0xFFu : (1u << (box.x1 - c)) - 1u;
      const size_t offset = size_t(c - col0);
      const uint32_t shift = uint32_t(offset & 63);
      for (int32_t j = box.y0; j < box.y1; ++j) {
        const float dy = centre_offset(j, py);
        const uint32_t inside = bits8(dx2 + splat(dy * dy) <= splat(r2)) & valid;
        if (inside == 0) continue;
        uint64_t* word = bits.data() + size_t(j - row0) * words + offset / 64;
        word[0] |= uint64_t(inside) << shift;
        if (shift > 56) word[1] |= uint64_t(inside) >> (64 - shift);
      }
    }
  }

  colour &= RGB_MASK;
  for (int64_t j = row0; j < row_end; ++j) {
    const uint64_t* row = bits.data() + size_t(j - row0) * words;
    uint32_t* out = canvas.pixels.data() + size_t(j) * canvas.width + size_t(col0);
    int64_t start = -1;  // where the run being read began
    for (size_t w = 0; w < words; ++w) {
      // Looking for a set bit outside a run, for a clear one inside it.
      uint64_t v = start < 0 ? row[w] : ~row[w];
      uint32_t from = 0;
      for (uint64_t rest = v; rest != 0; rest = v & (~uint64_t(0) << from)) {
        from = uint32_t(__builtin_ctzll(rest));
        const int64_t at = int64_t(w * 64 + from);
        if (start < 0) {
          start = at;
        } else {
          fill_short(out + start, size_t(at - start), colour);
          start = -1;
        }
        v = ~v;
      }
    }
  }
}

// Stamps a disc of `radius` (thick) or a single pixel at the truncated point
// (thin) at every point of `line`. Stamps that cannot reach the canvas are
// skipped up front, so a line to a far-off point costs what its visible part
// costs; the stamps drawn are exactly the ones the full loop would draw.
void stamp_along(Canvas& canvas, const Stamps& line, bool thick, float radius, uint32_t colour) {
  const Box area = drawable(canvas);
  const auto stamp = [&](int32_t s) {
    const float px = line.x(s), py = line.y(s);
    if (thick) {
      fill_disc(canvas, px, py, radius, colour);
      return;
    }
    const int32_t i = trunc_i32(px), j = trunc_i32(py);
    if (i >= area.x0 && j >= area.y0 && i < area.x1 && j < area.y1) {
      canvas.pixels[size_t(j) * canvas.width + size_t(i)] = colour & RGB_MASK;
    }
  };
  const bool finite = std::isfinite(line.x0) && std::isfinite(line.y0) && std::isfinite(line.dx) &&
                      std::isfinite(line.dy);
  if (!finite) {
    // NaN ends give a NaN length and so one step.
    if (line.n == 1) {
      stamp(0);
      stamp(1);
      return;
    }
    // An infinite step (n is then the largest i32). Stamp 0 lies at 0 * inf,
    // NaN, which truncates to 0. Along an axis with a finite start every later
    // stamp is at infinity; along one that starts at infinity every stamp is
    // NaN, row or column 0. A disc at a NaN or infinite centre covers nothing.
    stamp(0);
    const bool x_nan = !std::isfinite(line.x0), y_nan = !std::isfinite(line.y0);
    if (thick || (!x_nan && !std::isfinite(line.dx)) || (!y_nan && !std::isfinite(line.dy)) ||
        (x_nan && y_nan)) {
      return;
    }
    // What is left runs along column or row 0 and moves one way along the
    // other axis: up to two billion stamps, so each pixel is written once,
    // jumping to the first stamp that truncates elsewhere.
    const auto coord = [&](int32_t s) { return x_nan ? line.y(s) : line.x(s); };
    int64_t first = 1, last = line.n;
    narrow_run(first, last, x_nan ? line.dy : line.dx, -2.0f,
               float(x_nan ? usable_height(canvas) : int64_t(canvas.width)) + 2.0f, coord);
    while (first <= last) {
      const int32_t at = trunc_i32(coord(int32_t(first)));
      stamp(int32_t(first));
      first = first_where(first + 1, last, [&](int32_t s) { return trunc_i32(coord(s)) != at; });
    }
    return;
  }
  // A stamp further than its radius plus a margin outside the canvas writes nothing.
  const float reach = (thick ? std::fmax(radius, 0.0f) : 0.0f) + 2.0f;
  int64_t first = 0, last = line.n;
  narrow_run(first, last, line.dx, -reach, float(canvas.width) + reach,
             [&](int32_t s) { return line.x(s); });
  narrow_run(first, last, line.dy, -reach, float(usable_height(canvas)) + reach,
             [&](int32_t s) { return line.y(s); });
  if (thick) {
    if (first > last) return;
    if (radius <= NARROW_RADIUS) {
      stamp_narrow_discs(canvas, line, first, last, radius, colour);
    } else {
      stamp_discs(canvas, line, first, last, radius, colour);
    }
    return;
  }
  for (int64_t s = first; s <= last; ++s) stamp(int32_t(s));
}

}  // namespace

void draw_line(Canvas& canvas, float x0, float y0, float x1, float y1, float width,
               uint32_t colour) {
  const bool thick = width > 1.5f;
  // Every stamp lies between the ends, and a thick one reaches half the width
  // beyond: a margin of two pixels more covers the rounding.
  const std::optional<Box> reach =
      float_box(std::fmin(x0, x1), std::fmin(y0, y1), std::fmax(x0, x1), std::fmax(y0, y1),
                (thick ? width / 2.0f : 0.0f) + 2.0f);
  if (reach ? skipped(canvas, *reach) : measured_whole(canvas)) return;
  stamp_along(canvas, stamps_between(x0, y0, x1, y1), thick, width / 2.0f, colour);
}

namespace {

// Whether a polygon (its crossings rounded, and with `margin` of outline) is
// to draw nothing: it lies wholly in the canvas's hidden part, or the canvas
// is being measured (its box is noted).
bool polygon_skipped(Canvas& canvas, std::span<const PointF> points, float margin) {
  if (points.empty()) return canvas.measuring;
  if (canvas.hidden.w <= 0 && !canvas.measuring) return false;
  float x0 = INFINITY, y0 = INFINITY, x1 = -INFINITY, y1 = -INFINITY;
  for (const PointF& p : points) {
    x0 = std::fmin(x0, p.x);
    y0 = std::fmin(y0, p.y);
    x1 = std::fmax(x1, p.x);
    y1 = std::fmax(y1, p.y);
  }
  const std::optional<Box> reach = float_box(x0, y0, x1, y1, margin);
  return reach ? skipped(canvas, *reach) : measured_whole(canvas);
}

}  // namespace

void fill_polygon(Canvas& canvas, std::span<const PointF> points, uint32_t colour) {
  if (polygon_skipped(canvas, points, 1.0f)) return;
  // Reused from call to call on each thread: after the first polygon of a
  // frame, filling allocates nothing. Holds the rounded crossings of one row;
  // rounding and saturating keep the order of the floats, so sorting the
  // integers pairs the same crossings.
  thread_local std::vector<int32_t> crossings;

  float min_y = INFINITY, max_y = -INFINITY;
  for (const PointF& p : points) {
    min_y = std::fmin(min_y, p.y);
    max_y = std::fmax(max_y, p.y);
  }
  const Box area = drawable(canvas);
  if (area.empty()) return;
  const int64_t height = area.y1;
  const int32_t first_row = std::max(trunc_i32(std::fmax(min_y, 0.0f)), area.y0);
  const int32_t last_row = trunc_i32(std::fmin(max_y, float(usable_height(canvas) - 1)));
  colour &= RGB_MASK;
  const size_t count = points.size();
  for (int64_t j = first_row; j <= last_row && j < height; ++j) {
    const float y = float(j) + 0.5f;
    crossings.clear();
    for (size_t e = 0; e < count; ++e) {
      const PointF& a = points[e];
      const PointF& b = points[e + 1 == count ? 0 : e + 1];
      if ((a.y <= y && y < b.y) || (a.y > y && y >= b.y)) {
        const float x = a.x + (b.x - a.x) * (y - a.y) / (b.y - a.y);
        crossings.push_back(trunc_i32(std::round(x)));
      }
    }
    std::sort(crossings.begin(), crossings.end());
    uint32_t* row = canvas.pixels.data() + size_t(j) * canvas.width;
    for (size_t k = 0; k + 1 < crossings.size(); k += 2) {
      const int32_t from = std::max(crossings[k], area.x0);
      const int32_t to = std::min(crossings[k + 1], area.x1);
      if (from < to) fill_pixels(row + from, size_t(to - from), colour);
    }
  }
}

void fill_polygon_outlined(Canvas& canvas, std::span<const PointF> points, uint32_t colour) {
  if (polygon_skipped(canvas, points, 3.0f)) return;
  fill_polygon(canvas, points, colour);
  const size_t count = points.size();
  for (size_t e = 0; e < count; ++e) {
    const PointF& a = points[e];
    const PointF& b = points[e + 1 == count ? 0 : e + 1];
    stamp_along(canvas, stamps_between(a.x, a.y, b.x, b.y), true, 1.0f, INK);
  }
}
