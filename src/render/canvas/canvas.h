// The 960 x 540 frame buffer, decoded pictures, and the drawing primitives
// every scene is built from. All primitives clip silently to the canvas.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <limits>
#include <optional>
#include <span>
#include <utility>
#include <vector>

constexpr uint32_t CANVAS_WIDTH = 960;
constexpr uint32_t CANVAS_HEIGHT = 540;
constexpr uint32_t INK = 0x1A1410;  // the near-black brown of every outline

// A drawing rectangle (buttons, sheets, caption bubbles, covered parts of a
// frame): columns x <= i < x + w, rows y <= j < y + h.
struct Rect {
  int32_t x = 0;
  int32_t y = 0;
  int32_t w = 0;
  int32_t h = 0;

  bool operator==(const Rect&) const = default;
};

// Whether `inner` lies wholly inside `outer`, and whether two rectangles share a
// pixel; the pixels they share (empty, all zero, when none), and the smallest
// rectangle holding both (an empty one holds nothing).
bool contains(const Rect& outer, const Rect& inner);
bool overlap(const Rect& a, const Rect& b);
Rect intersection(const Rect& a, const Rect& b);
Rect bounding_box(const Rect& a, const Rect& b);

// A part of a canvas as a few rectangles that never overlap: where a frame
// changed. A rectangle added is merged with those it overlaps, or lies close
// to, and with the nearest when there is no room left, so each pixel of what
// was added lies in exactly one rectangle.
struct Patches {
  static constexpr size_t MOST = 4;
  std::array<Rect, MOST> rects;
  uint8_t count = 0;

  void add(const Rect& r);
  void add_all(const Patches& other);
  int64_t area() const;
  bool empty() const { return count == 0; }
  std::span<const Rect> parts() const { return {rects.data(), count}; }
};

// Pixels are 0x00RRGGBB, row-major, top row first. Allocated once, repainted
// in place every frame.
struct Canvas {
  std::vector<uint32_t> pixels;
  uint32_t width = 0;
  uint32_t height = 0;
  // Pixels that a later opaque layer of this frame paints over (a sheet over
  // the scene): a primitive lying wholly inside may draw nothing. Empty
  // except while a frame's scene is drawn under a sheet.
  Rect hidden;
  // The part drawing may change: primitives clip to it as to the canvas's
  // edges, so a frame that changed in one place is redrawn there only. Empty
  // for the whole canvas.
  Rect clip;
  // While measuring, primitives draw nothing and note in `touched` the box
  // of canvas pixels each would have drawn on.
  bool measuring = false;
  Patches touched;
};

// For drawing outside this module that writes pixels itself (the text): the
// pixels x <= i < x + w, y <= j < y + h that may be drawn on, as a rectangle;
// empty when there are none, when they lie wholly in the hidden part, or
// while measuring (the box is then noted).
Rect drawable_part(Canvas& canvas, int64_t x, int64_t y, int64_t w, int64_t h);

// A decoded image: straight (not premultiplied) RGBA bytes, row-major.
struct Picture {
  std::vector<uint8_t> rgba;
  uint32_t width = 0;
  uint32_t height = 0;

  bool operator==(const Picture&) const = default;
};

// A black canvas of the given size (960 x 540 for the game; tests use smaller ones).
Canvas make_canvas(uint32_t width = CANVAS_WIDTH, uint32_t height = CANVAS_HEIGHT);

// Saturating float-to-int toward zero: NaN is 0, out-of-range values clamp.
// Inline: every round primitive truncates a handful of bounds per call.
inline int32_t trunc_i32(float value) {
  if (value != value) return 0;
  if (value >= 2147483648.0f) return std::numeric_limits<int32_t>::max();
  if (value < -2147483648.0f) return std::numeric_limits<int32_t>::min();
  return int32_t(value);
}

struct PointF {
  float x;
  float y;
};

// One pixel, clipped: put_pixel writes the colour, blend_point blends toward it
// at the given weight (clamped to 0..1, NaN as 0) with the canvas's rounding.
void put_pixel(Canvas& canvas, int32_t x, int32_t y, uint32_t colour);
void blend_point(Canvas& canvas, int32_t x, int32_t y, uint32_t colour, float weight);

void fill_rect(Canvas& canvas, int32_t x, int32_t y, int32_t w, int32_t h, uint32_t colour);

// n pixels of one colour from `out` on, with vector stores: for runs of
// pixels found outside the primitives (kept layers copied back).
void fill_pixels(uint32_t* out, size_t n, uint32_t colour);
void outline_rect(Canvas& canvas, int32_t x, int32_t y, int32_t w, int32_t h, int32_t thickness,
                  uint32_t colour);
void draw_panel(Canvas& canvas, int32_t x, int32_t y, int32_t w, int32_t h, uint32_t fill);
void blend_rect(Canvas& canvas, int32_t x, int32_t y, int32_t w, int32_t h, uint32_t colour,
                float alpha);
void fill_disc(Canvas& canvas, float cx, float cy, float r, uint32_t colour);
void fill_ring(Canvas& canvas, float cx, float cy, float r, float thickness, uint32_t colour);
void fill_ellipse(Canvas& canvas, float cx, float cy, float rx, float ry, uint32_t colour);
void glow(Canvas& canvas, float cx, float cy, float r, uint32_t colour, float strength);
// A soft round puff: every pixel (i, j) with trunc(cx - r) <= i < trunc(cx + r)
// and trunc(cy - r) <= j < trunc(cy + r) whose squared distance
// d2 = (i - cx)^2 + (j - cy)^2 is below r^2 is blended toward the colour at
// weight (1 - d2 / r^2) * strength, clamped to [0, 1] (NaN as 0), as
// blend_point does it.
void soft_disc(Canvas& canvas, float cx, float cy, float r, uint32_t colour, float strength);

// glow, only within `clip`: pixel for pixel what glow gives there.
void glow_within(Canvas& canvas, Rect clip, float cx, float cy, float r, uint32_t colour,
                 float strength);

// glow, leaving the pixels inside `hidden` alone: for a light that a later
// opaque layer partly covers, where blending would be wasted.
void glow_around(Canvas& canvas, Rect hidden, float cx, float cy, float r, uint32_t colour,
                 float strength);
void draw_line(Canvas& canvas, float x0, float y0, float x1, float y1, float width,
               uint32_t colour);
void fill_polygon(Canvas& canvas, std::span<const PointF> points, uint32_t colour);
void fill_polygon_outlined(Canvas& canvas, std::span<const PointF> points, uint32_t colour);
void blit(Canvas& canvas, const Picture& picture, int32_t x, int32_t y, float opacity,
          bool additive);
void blit_scaled(Canvas& canvas, const Picture& picture, int32_t x, int32_t y, int32_t w,
                 int32_t h);
