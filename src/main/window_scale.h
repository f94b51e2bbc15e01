// The window's whole-number scale: how large a window the desktop has room
// for, and the exact nearest-neighbour copy of the canvas up to that size.
// Plain C++, so tests and benchmarks reach it without a window.
#pragma once

#include <cstddef>
#include <cstdint>

#include "render/canvas/canvas.h"

// --scale takes 1 to MAX_SCALE, or "auto" (SCALE_AUTO) for the largest that fits.
constexpr uint8_t MAX_SCALE = 4;
constexpr uint8_t SCALE_AUTO = 0;

// The largest scale, 1 to MAX_SCALE, whose window of canvas_width x
// canvas_height times the scale fits within 90 % of the usable desktop
// (room for a caption and a little margin). At least 1, even on a desktop
// smaller than the canvas.
uint8_t fit_scale(int32_t desktop_width, int32_t desktop_height,
                  uint32_t canvas_width = CANVAS_WIDTH, uint32_t canvas_height = CANVAS_HEIGHT);

// Where a scaled picture is copied to: 32-bit pixels of the same 0x00RRGGBB
// layout as the canvas, rows `pitch` bytes apart (a window surface's rows may
// be padded).
struct PixelTarget {
  uint32_t* pixels = nullptr;  // the top-left pixel
  uint32_t width = 0;          // pixels per row that may be written
  uint32_t height = 0;         // rows
  size_t pitch = 0;            // bytes from one row to the next
};

// Copies every canvas pixel to a scale x scale block of the target (1 <= scale
// <= MAX_SCALE), top-left aligned, with no smoothing. A target smaller than the
// scaled canvas gets the part that fits; pixels beyond the scaled canvas and
// the padding of each row are left alone. Allocates nothing.
void copy_scaled(const Canvas& canvas, uint8_t scale, const PixelTarget& target);
