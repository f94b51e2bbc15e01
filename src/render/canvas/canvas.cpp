// The canvas itself.
#include "render/canvas/canvas.h"

#include <cstdint>

Canvas make_canvas(uint32_t width, uint32_t height) {
  Canvas canvas;
  canvas.pixels.assign(size_t(width) * height, 0);
  canvas.width = width;
  canvas.height = height;
  return canvas;
}
