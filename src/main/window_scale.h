// The window's whole-number scale: how large a window the desktop has room
// for, where the picture sits in a window of any size, and the exact
// nearest-neighbour copy of the canvas up to that size. Plain C++, so tests
// and benchmarks reach it without a window.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "render/canvas/canvas.h"

// --scale takes 1 to MAX_SCALE, or "auto" (SCALE_AUTO) for the largest that fits.
constexpr uint8_t MAX_SCALE = 4;
constexpr uint8_t SCALE_AUTO = 0;
// A resized or fullscreen window may show the picture larger still: 8 fills
// a 7680 x 4320 screen.
constexpr uint8_t MAX_PICTURE_SCALE = 8;

// The largest scale, 1 to MAX_SCALE, whose window of canvas_width x
// canvas_height times the scale fits within 90 % of the usable desktop
// (room for a caption and a little margin). At least 1, even on a desktop
// smaller than the canvas.
uint8_t fit_scale(int32_t desktop_width, int32_t desktop_height,
                  uint32_t canvas_width = CANVAS_WIDTH, uint32_t canvas_height = CANVAS_HEIGHT);

// Where the picture sits in a window surface: the largest whole-number scale
// whose picture fits the surface (at least 1, at most MAX_PICTURE_SCALE),
// centred, with black bars around it. A surface smaller than the canvas shows
// the picture's top-left part.
struct Placement {
  uint8_t scale = 1;
  int32_t x = 0;  // surface pixel of the picture's top-left corner, never negative
  int32_t y = 0;

  bool operator==(const Placement&) const = default;
};

Placement place_picture(int32_t surface_width, int32_t surface_height,
                        uint32_t canvas_width = CANVAS_WIDTH,
                        uint32_t canvas_height = CANVAS_HEIGHT);

// Where a scaled picture is copied to: 32-bit pixels of the same 0x00RRGGBB
// layout as the canvas, rows `pitch` bytes apart (a window surface's rows may
// be padded).
struct PixelTarget {
  uint32_t* pixels = nullptr;  // the top-left pixel
  uint32_t width = 0;          // pixels per row that may be written
  uint32_t height = 0;         // rows
  size_t pitch = 0;            // bytes from one row to the next
};

// The part of `target` that starts at (x, y), or an empty target when (x, y)
// lies outside it.
PixelTarget sub_target(const PixelTarget& target, uint32_t x, uint32_t y);

// Paints every pixel of `target` outside the placed picture black: the bars.
void paint_bars(const PixelTarget& target, const Placement& placement,
                uint32_t canvas_width = CANVAS_WIDTH, uint32_t canvas_height = CANVAS_HEIGHT);

// A box of canvas pixels: left <= x < right, top <= y < bottom.
struct PixelBox {
  uint32_t left = 0;
  uint32_t top = 0;
  uint32_t right = 0;
  uint32_t bottom = 0;

  bool empty() const { return left >= right || top >= bottom; }
  bool operator==(const PixelBox&) const = default;
};

// Every pixel of a canvas.
constexpr PixelBox WHOLE_CANVAS{0, 0, UINT32_MAX, UINT32_MAX};

// A drawing rectangle as a box of canvas pixels (what lies left of or above
// the canvas left out).
PixelBox pixel_box(const Rect& rect);

// Brings `shown`, canvas-sized pixels that hold the picture as last shown,
// up to the canvas within `within` (the only part that may have changed):
// only the spans of rows that differ are written. Returns the smallest box
// holding every pixel that changed (empty when none did). A `shown` smaller
// than the canvas is compared where it reaches.
PixelBox take_changes(const PixelTarget& shown, const Canvas& canvas,
                      const PixelBox& within = WHOLE_CANVAS);

// The picture a window showed last. At scale 1 the window's own pixels are
// that picture; scaled up, a copy of the canvas is kept beside them.
struct ShownPicture {
  std::vector<uint32_t> copy;  // allocated once, at the first scaled present
};

// Brings the picture in `window` (the whole surface, the picture placed in it)
// up to the canvas, copying only what changed since the last present: on a
// still title that is a flickering lamp, not 2 MB (8 MB at scale 2) of
// pixels. With `repaint` (a new or resized surface), paints the bars and the
// whole picture instead. Only `within` is compared: the part of the canvas
// that may have changed since the last present. Returns the canvas box that
// was copied.
PixelBox update_picture(ShownPicture& shown, const Canvas& canvas, const PixelTarget& window,
                        const Placement& placement, bool repaint,
                        const PixelBox& within = WHOLE_CANVAS);

// Copies every canvas pixel to a scale x scale block of the target (1 <= scale
// <= MAX_PICTURE_SCALE), top-left aligned, with no smoothing. A target smaller
// than the scaled canvas gets the part that fits; pixels beyond the scaled
// canvas and the padding of each row are left alone. Allocates nothing.
void copy_scaled(const Canvas& canvas, uint8_t scale, const PixelTarget& target);

// The same for the pixels of `box` alone (cut to the canvas): the target's
// top-left pixel is the box's top-left block.
void copy_scaled(const Canvas& canvas, const PixelBox& box, uint8_t scale,
                 const PixelTarget& target);
