// Single pixels, for the few scenes that are drawn dot by dot (sparks, smoke puffs).
#include <cmath>

#include "render/canvas/canvas.h"
#include "render/canvas/pixel_math.h"

using namespace canvas_detail;

namespace {

// Gives the pixel's address only inside the drawable box; while measuring it notes the one-pixel
// box instead and returns null, so callers write nothing.
uint32_t* pixel_at(Canvas& canvas, int32_t x, int32_t y) {
  const Box d = drawable(canvas);
  if (x < d.x0 || y < d.y0 || x >= d.x1 || y >= d.y1) return nullptr;
  if (canvas.measuring) {
    note_touched(canvas, x, y, int64_t(x) + 1, int64_t(y) + 1);
    return nullptr;
  }
  return canvas.pixels.data() + size_t(y) * canvas.width + size_t(x);
}

}  // namespace

void put_pixel(Canvas& canvas, int32_t x, int32_t y, uint32_t colour) {
  // Only the low 24 colour bits are stored.
  if (uint32_t* p = pixel_at(canvas, x, y)) *p = colour & RGB_MASK;
}

void blend_point(Canvas& canvas, int32_t x, int32_t y, uint32_t colour, float weight) {
  // NaN counts as no weight; a zero weight returns before the pixel is noted or read.
  const float k = std::isnan(weight) ? 0.0f : std::clamp(weight, 0.0f, 1.0f);
  if (k == 0.0f) return;
  if (uint32_t* p = pixel_at(canvas, x, y)) *p = blend_pixel(colour & RGB_MASK, *p, k);
}
