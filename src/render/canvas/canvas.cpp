// The canvas itself and the float-to-integer rule every primitive shares.
#include "render/canvas/canvas.h"

#include <cstdint>
#include <limits>

Canvas make_canvas(uint32_t width, uint32_t height) {
  Canvas canvas;
  canvas.pixels.assign(size_t(width) * height, 0);
  canvas.width = width;
  canvas.height = height;
  return canvas;
}

int32_t trunc_i32(float value) {
  if (value != value) return 0;
  if (value >= 2147483648.0f) return std::numeric_limits<int32_t>::max();
  if (value < -2147483648.0f) return std::numeric_limits<int32_t>::min();
  return int32_t(value);
}
