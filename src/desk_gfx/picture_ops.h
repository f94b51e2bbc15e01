// Operations that prepare delivered paintings for drawing: cut, scale, recolour, and a few cut-outs.
#pragma once

#include <cstdint>

#include "render/canvas/canvas.h"

// Per-channel multipliers applied after brightness.
struct Tint {
  float r = 1.0f;
  float g = 1.0f;
  float b = 1.0f;
};

// The sub-rectangle at (x, y) of size w x h, clamped to the picture (possibly empty).
Picture crop(const Picture& picture, uint32_t x, uint32_t y, uint32_t w, uint32_t h);

// Area-averaged copy at width x height. Colours are weighted by coverage times
// alpha so transparent pixels lend no colour; alpha is the coverage-weighted
// mean. A source without pixels gives a fully transparent picture.
Picture resample(const Picture& picture, uint32_t width, uint32_t height);

// Moves each pixel's colour toward or away from its luminance, then scales it
// by brightness and the tint. Alpha is untouched.
void recolour(Picture& picture, float brightness, float saturation, Tint tint);

// Turns the picture upside down (the last row becomes the first).
void flip_vertical(Picture& picture);

// Sets every byte to 0 in columns [x0, x1) of rows [y0, y1), clamped to the picture.
void clear_region(Picture& picture, uint32_t x0, uint32_t y0, uint32_t x1, uint32_t y1);

// A same-sized transparent picture holding the source turned about its bottom
// centre (width / 2, height); each destination pixel takes the source pixel at
// its rotated position, coordinates truncated.
Picture rotate_about_bottom_centre(const Picture& picture, float cos_a, float sin_a);

// Makes transparent every pixel whose colour lies closer than `distance` to the
// mean of the four pixels two in from the corners. Needs at least 3 x 3 pixels.
void key_out_background(Picture& picture, float distance);
