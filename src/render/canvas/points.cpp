// Single pixels, for the few scenes that are drawn dot by dot (sparks, smoke puffs).
#include <cmath>

#include "render/canvas/canvas.h"
#include "render/canvas/pixel_math.h"

using namespace canvas_detail;

namespace {

uint32_t* pixel_at(Canvas& canvas, int32_t x, int32_t y) {
  if (x < 0 || y < 0 || uint32_t(x) >= canvas.width || int64_t(y) >= usable_height(canvas)) {
    return nullptr;
  }
  return canvas.pixels.data() + size_t(y) * canvas.width + size_t(x);
}

}  // namespace

void put_pixel(Canvas& canvas, int32_t x, int32_t y, uint32_t colour) {
  if (uint32_t* p = pixel_at(canvas, x, y)) *p = colour & RGB_MASK;
}

void blend_point(Canvas& canvas, int32_t x, int32_t y, uint32_t colour, float weight) {
  const float k = std::isnan(weight) ? 0.0f : std::clamp(weight, 0.0f, 1.0f);
  if (k == 0.0f) return;
  if (uint32_t* p = pixel_at(canvas, x, y)) *p = blend_pixel(colour & RGB_MASK, *p, k);
}
