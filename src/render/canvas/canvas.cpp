// The canvas itself.
#include "render/canvas/canvas.h"

#include <algorithm>
#include <cstdint>

#include "render/canvas/pixel_math.h"

Canvas make_canvas(uint32_t width, uint32_t height) {
  Canvas canvas;
  canvas.pixels.assign(size_t(width) * height, 0);
  canvas.width = width;
  canvas.height = height;
  return canvas;
}

Rect united(const Rect& a, const Rect& b) {
  if (a.w <= 0 || a.h <= 0) return b.w > 0 && b.h > 0 ? b : Rect{};
  if (b.w <= 0 || b.h <= 0) return a;
  const int64_t x0 = std::min(a.x, b.x), y0 = std::min(a.y, b.y);
  const int64_t x1 = std::max(int64_t(a.x) + a.w, int64_t(b.x) + b.w);
  const int64_t y1 = std::max(int64_t(a.y) + a.h, int64_t(b.y) + b.h);
  return {int32_t(x0), int32_t(y0), int32_t(x1 - x0), int32_t(y1 - y0)};
}

void canvas_detail::note_touched(Canvas& canvas, int64_t x0, int64_t y0, int64_t x1,
                                 int64_t y1) {
  x0 = std::max<int64_t>(x0, 0);
  y0 = std::max<int64_t>(y0, 0);
  x1 = std::min<int64_t>(x1, canvas.width);
  y1 = std::min<int64_t>(y1, usable_height(canvas));
  if (x0 >= x1 || y0 >= y1) return;
  canvas.touched = united(canvas.touched, {int32_t(x0), int32_t(y0), int32_t(x1 - x0),
                                           int32_t(y1 - y0)});
}

Rect drawable_part(Canvas& canvas, int64_t x, int64_t y, int64_t w, int64_t h) {
  const canvas_detail::Box box = canvas_detail::clip_rect(canvas, x, y, w, h);
  if (box.empty() || canvas_detail::skipped(canvas, box)) return {};
  return {box.x0, box.y0, box.x1 - box.x0, box.y1 - box.y0};
}
