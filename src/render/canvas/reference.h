// Plain per-pixel versions of the fast primitives, written straight from their
// pixel rules. Kept so tests (and the benchmarks) can check that the fast
// versions give identical pixels; the game never calls them.
#pragma once

#include <cstdint>

#include "render/canvas/canvas.h"

namespace canvas_reference {

// Uses a per-call table of the 256 results per channel.
void blend_rect(Canvas& canvas, int32_t x, int32_t y, int32_t w, int32_t h, uint32_t colour,
                float alpha);
void fill_disc(Canvas& canvas, float cx, float cy, float r, uint32_t colour);
void fill_ring(Canvas& canvas, float cx, float cy, float r, float thickness, uint32_t colour);
void fill_ellipse(Canvas& canvas, float cx, float cy, float rx, float ry, uint32_t colour);
void glow(Canvas& canvas, float cx, float cy, float r, uint32_t colour, float strength);
void soft_disc(Canvas& canvas, float cx, float cy, float r, uint32_t colour, float strength);
// Every stamp from s = 0 to n: only for lines of modest length.
void draw_line(Canvas& canvas, float x0, float y0, float x1, float y1, float width,
               uint32_t colour);
void blit(Canvas& canvas, const Picture& picture, int32_t x, int32_t y, float opacity,
          bool additive);
void blit_scaled(Canvas& canvas, const Picture& picture, int32_t x, int32_t y, int32_t w,
                 int32_t h);

}  // namespace canvas_reference
