// The canvas itself.
#include "render/canvas/canvas.h"

#include <algorithm>
#include <cstdint>

#include "render/canvas/pixel_math.h"

bool canvas_detail::cpu_has_avx2() {
  // The static is set once, on the first call, and every later call reuses it.
  static const bool has = __builtin_cpu_supports("avx2");
  return has;
}

Canvas make_canvas(uint32_t width, uint32_t height) {
  Canvas canvas;
  // Every pixel starts at 0, which is black. The product is taken in size_t so a large width times
  // height does not wrap in 32 bits.
  canvas.pixels.assign(size_t(width) * height, 0);
  canvas.width = width;
  canvas.height = height;
  return canvas;
}

bool contains(const Rect& outer, const Rect& inner) {
  // The far edges are summed in int64 so x + w cannot overflow int32.
  return inner.x >= outer.x && inner.y >= outer.y &&
         int64_t(inner.x) + inner.w <= int64_t(outer.x) + outer.w &&
         int64_t(inner.y) + inner.h <= int64_t(outer.y) + outer.h;
}

bool overlap(const Rect& a, const Rect& b) {
  // The tests are strict, so rectangles that only share an edge do not overlap: {0,0,4,4} and
  // {4,0,4,4} give 4 < 4, which is false.
  return a.x < int64_t(b.x) + b.w && b.x < int64_t(a.x) + a.w && a.y < int64_t(b.y) + b.h &&
         b.y < int64_t(a.y) + a.h;
}

Rect intersection(const Rect& a, const Rect& b) {
  if (!overlap(a, b)) return {};
  const int64_t x0 = std::max(a.x, b.x), y0 = std::max(a.y, b.y);
  const int64_t x1 = std::min(int64_t(a.x) + a.w, int64_t(b.x) + b.w);
  const int64_t y1 = std::min(int64_t(a.y) + a.h, int64_t(b.y) + b.h);
  return {int32_t(x0), int32_t(y0), int32_t(x1 - x0), int32_t(y1 - y0)};
}

Rect bounding_box(const Rect& a, const Rect& b) {
  // A rectangle with no width or height is ignored, and two such rectangles give an empty Rect.
  if (a.w <= 0 || a.h <= 0) return b.w > 0 && b.h > 0 ? b : Rect{};
  if (b.w <= 0 || b.h <= 0) return a;
  const int64_t x0 = std::min(a.x, b.x), y0 = std::min(a.y, b.y);
  const int64_t x1 = std::max(int64_t(a.x) + a.w, int64_t(b.x) + b.w);
  const int64_t y1 = std::max(int64_t(a.y) + a.h, int64_t(b.y) + b.h);
  return {int32_t(x0), int32_t(y0), int32_t(x1 - x0), int32_t(y1 - y0)};
}

namespace {

int64_t area_of(const Rect& r) {
  return int64_t(r.w) * r.h;
}

// Two rectangles are kept as one when that adds less than a quarter to what
// they cover: a redrawn part costs a pass over the whole drawing.
bool worth_merging(const Rect& a, const Rect& b) {
  const int64_t both = area_of(a) + area_of(b);
  // Two 10x10 boxes have both = 200. Stacked edge to edge, their box is 10x20 and 800 <= 1000, so
  // they merge. With a 10-row gap, their box is 10x30 and 1200 > 1000, so they stay apart.
  return overlap(a, b) || area_of(bounding_box(a, b)) * 4 <= both * 5;
}

}  // namespace

void Patches::add(const Rect& added) {
  if (added.w <= 0 || added.h <= 0) return;
  // Most of what a frame notes lies inside what it noted already.
  for (const Rect& part : parts()) {
    if (contains(part, added)) return;
  }
  Rect r = added;
  // Merging may make the rectangle meet others it did not: merge until it meets none.
  for (bool merged = true; merged;) {
    merged = false;
    for (uint8_t i = 0; i < count; ++i) {
      if (!worth_merging(rects[i], r)) continue;
      r = bounding_box(rects[i], r);
      // The last rectangle is moved into slot i, so order is not kept. The scan restarts because r
      // has grown and may now meet rectangles it skipped before.
      rects[i] = rects[--count];
      merged = true;
      break;
    }
  }
  if (count < MOST) {
    rects[count++] = r;
    return;
  }
  // No room: merged with the one whose union grows least, then settled again.
  uint8_t best = 0;
  int64_t growth = INT64_MAX;
  for (uint8_t i = 0; i < count; ++i) {
    // The growth is negative when the two rectangles overlap, so an overlapping pair wins.
    const int64_t g = area_of(bounding_box(rects[i], r)) - area_of(rects[i]) - area_of(r);
    if (g < growth) {
      growth = g;
      best = i;
    }
  }
  const Rect joined = bounding_box(rects[best], r);
  // Removing one slot first means the recursive add below always finds room for the joined
  // rectangle once it settles.
  rects[best] = rects[--count];
  add(joined);
}

void Patches::add_all(const Patches& other) {
  // Each part goes through add, so containment and merging apply as they do to any new rectangle.
  for (const Rect& r : other.parts()) add(r);
}

int64_t Patches::area() const {
  int64_t sum = 0;
  for (const Rect& r : parts()) sum += area_of(r);
  return sum;
}

void canvas_detail::note_touched(Canvas& canvas, int64_t x0, int64_t y0, int64_t x1, int64_t y1) {
  x0 = std::max<int64_t>(x0, 0);
  y0 = std::max<int64_t>(y0, 0);
  x1 = std::min<int64_t>(x1, canvas.width);
  y1 = std::min<int64_t>(y1, usable_height(canvas));
  if (x0 >= x1 || y0 >= y1) return;
  // The clamped edges lie within the canvas, so the casts to int32 keep their values.
  canvas.touched.add({int32_t(x0), int32_t(y0), int32_t(x1 - x0), int32_t(y1 - y0)});
}

Rect drawable_part(Canvas& canvas, int64_t x, int64_t y, int64_t w, int64_t h) {
  const canvas_detail::Box box = canvas_detail::clip_rect(canvas, x, y, w, h);
  // A box clipped to nothing, or one that skipped() rejects, yields an empty Rect.
  if (box.empty() || canvas_detail::skipped(canvas, box)) return {};
  return {box.x0, box.y0, box.x1 - box.x0, box.y1 - box.y0};
}
