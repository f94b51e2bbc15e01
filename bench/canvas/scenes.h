// The shared buffer and pictures every canvas benchmark and its peers draw on.
#pragma once

#include <cstdint>
#include <vector>

#include "render/canvas/canvas.h"

// The one 960 x 540 canvas all benchmarks in this binary draw into.
Canvas& bench_canvas();

// 600 x 400 with alpha changing from pixel to pixel (0 to 255 along diagonals):
// every pixel takes the full blend, the hard case.
const Picture& gradient_picture();

// 600 x 400 sprite: opaque oval, clear corners, a soft 12-pixel rim.
const Picture& sprite_picture();

// 48 x 48 icon with a clear background and a soft edge, for blit_scaled.
const Picture& icon_picture();

// The same pictures premultiplied as 0xAARRGGBB words, for pixman and SDL.
std::vector<uint32_t> premultiplied_argb(const Picture& picture);

// Straight-alpha 0xAARRGGBB words (SDL blends straight alpha).
std::vector<uint32_t> straight_argb(const Picture& picture);

// The hundred 64 x 64 squares of the small-fill benchmark, spread over the canvas.
struct SmallRect {
  int32_t x, y;
};
const std::vector<SmallRect>& small_rects();
