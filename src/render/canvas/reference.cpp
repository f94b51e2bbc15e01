// The per-pixel reference primitives: every pixel of the box tested and written on its own.
#include "render/canvas/reference.h"

#include <array>
#include <cmath>
#include <cstddef>

#include "render/canvas/pixel_math.h"

using namespace canvas_detail;

namespace canvas_reference {

namespace {

// Coordinates arrive as int64 so callers can pass int32 sums without overflow; rows from
// usable_height(canvas) down count as off the canvas, even when they are below canvas.height.
bool on_canvas(const Canvas& canvas, int64_t i, int64_t j) {
  return i >= 0 && j >= 0 && i < int64_t(canvas.width) && j < usable_height(canvas);
}

uint32_t& at(Canvas& canvas, int64_t i, int64_t j) {
  // Row-major index with no bounds check, so each caller tests on_canvas first or stays inside
  // each_in_box's clamped ranges.
  return canvas.pixels[size_t(j) * canvas.width + size_t(i)];
}

// Visits every pixel of the inclusive box left..right x top..bottom that lies on the canvas.
template <typename Visit>
void each_in_box(Canvas& canvas, int32_t left, int32_t top, int32_t right, int32_t bottom,
                 Visit visit) {
  // Start and stop are clamped to the canvas, so off-canvas rows and columns are never visited,
  // and a box with right < left or bottom < top visits nothing; int64 counters let a bottom or
  // right of INT32_MAX still end the loop.
  for (int64_t j = std::max<int64_t>(top, 0); j <= bottom && j < usable_height(canvas); ++j) {
    for (int64_t i = std::max<int64_t>(left, 0); i <= right && i < int64_t(canvas.width); ++i) {
      visit(int32_t(i), int32_t(j));
    }
  }
}

// The blend as written: (C - P) * k + P per channel, std::round to nearest.
uint32_t plain_channel(uint32_t c, uint32_t p, float k) {
  // With c and p in 0..255 and k in [0, 1], the result stays in 0..255: c = 255, p = 0, k = 0.5
  // gives 127.5, which std::round takes to 128.
  return uint32_t(std::round((float(c) - float(p)) * k + float(p)));
}

uint32_t plain_blend(uint32_t colour, uint32_t pixel, float k) {
  return pack(plain_channel(red(colour), red(pixel), k),
              plain_channel(green(colour), green(pixel), k),
              plain_channel(blue(colour), blue(pixel), k));
}

// Tests each pixel's centre (i + 0.5, j + 0.5) and writes an opaque colour: cx = 10, rx = 2 gives
// columns 8..12, where column 8 (dx = -1.5) passes and column 12 (dx = 2.5) fails.
template <typename Inside>
void round_shape(Canvas& canvas, float cx, float cy, float rx, float ry, uint32_t colour,
                 Inside inside) {
  each_in_box(canvas, trunc_i32(std::floor(cx - rx)), trunc_i32(std::floor(cy - ry)),
              trunc_i32(std::ceil(cx + rx)), trunc_i32(std::ceil(cy + ry)),
              [&](int32_t i, int32_t j) {
                const float dx = float(i) + 0.5f - cx, dy = float(j) + 0.5f - cy;
                if (inside(dx, dy)) at(canvas, i, j) = colour & RGB_MASK;
              });
}

}  // namespace

void blend_rect(Canvas& canvas, int32_t x, int32_t y, int32_t w, int32_t h, uint32_t colour,
                float alpha) {
  // A NaN alpha becomes 0, and k = 0 maps each channel to itself, so the pixels stay as they were.
  const float k = std::isnan(alpha) ? 0.0f : std::clamp(alpha, 0.0f, 1.0f);
  // Each output channel depends only on that channel of the pixel, so all 768 possible results are
  // computed once and every pixel is then three lookups.
  std::array<std::array<uint32_t, 256>, 3> table;
  const uint32_t channels[3] = {red(colour), green(colour), blue(colour)};
  for (size_t c = 0; c < 3; ++c) {
    for (uint32_t p = 0; p < 256; ++p) table[c][p] = plain_channel(channels[c], p, k);
  }
  // int64 keeps x + w from overflowing; a w or h of zero or less draws nothing.
  for (int64_t j = y; j < int64_t(y) + h; ++j) {
    for (int64_t i = x; i < int64_t(x) + w; ++i) {
      if (!on_canvas(canvas, i, j)) continue;
      const uint32_t p = at(canvas, i, j);
      at(canvas, i, j) = pack(table[0][red(p)], table[1][green(p)], table[2][blue(p)]);
    }
  }
}

void fill_disc(Canvas& canvas, float cx, float cy, float r, uint32_t colour) {
  // The edge is inclusive: a pixel centre at exactly distance r is filled.
  round_shape(canvas, cx, cy, r, r, colour,
              [&](float dx, float dy) { return dx * dx + dy * dy <= r * r; });
}

void fill_ring(Canvas& canvas, float cx, float cy, float r, float thickness, uint32_t colour) {
  // Clamped at 0, so a thickness of r or more fills the whole disc; r = 12, thickness = 2 fills
  // centres with 100 <= d2 <= 144.
  const float inner = std::fmax(r - thickness, 0.0f);
  round_shape(canvas, cx, cy, r, r, colour, [&](float dx, float dy) {
    const float d2 = dx * dx + dy * dy;
    return inner * inner <= d2 && d2 <= r * r;
  });
}

void fill_ellipse(Canvas& canvas, float cx, float cy, float rx, float ry, uint32_t colour) {
  round_shape(canvas, cx, cy, rx, ry, colour, [&](float dx, float dy) {
    // Scales the offsets so that the ellipse becomes the unit circle.
    const float qx = dx / rx, qy = dy / ry;
    return qx * qx + qy * qy <= 1.0f;
  });
}

void glow(Canvas& canvas, float cx, float cy, float r, uint32_t colour, float strength) {
  // Unlike round_shape, the box edges are truncated rather than floored and ceiled, and distances
  // are measured from the pixel's corner rather than its centre.
  each_in_box(canvas, trunc_i32(cx - r), trunc_i32(cy - r), trunc_i32(cx + r), trunc_i32(cy + r),
              [&](int32_t i, int32_t j) {
                const float dx = float(i) - cx, dy = float(j) - cy;
                const float q = std::sqrt(dx * dx + dy * dy) / r;
                const float t = q < 1.0f ? q : 1.0f;
                // The weight falls off as the square of the distance: at q = 0.5 and strength 0.5,
                // k = 0.125; beyond r, k is 0.
                const float k = (1.0f - t) * (1.0f - t) * strength;
                if (k > MIN_WEIGHT)
                  at(canvas, i, j) = plain_blend(colour, at(canvas, i, j), std::min(k, 1.0f));
              });
}

void soft_disc(Canvas& canvas, float cx, float cy, float r, uint32_t colour, float strength) {
  // Right and bottom are exclusive and clamped to width and height; on_canvas below still applies
  // the usable_height limit.
  const int32_t left = std::max(trunc_i32(cx - r), 0);
  const int32_t right = std::min(trunc_i32(cx + r), int32_t(canvas.width));
  const int32_t top = std::max(trunc_i32(cy - r), 0);
  const int32_t bottom = std::min(trunc_i32(cy + r), int32_t(canvas.height));
  const float r2 = r * r;
  for (int32_t j = top; j < bottom; ++j) {
    const float dy = float(j) - cy;
    for (int32_t i = left; i < right; ++i) {
      const float dx = float(i) - cx;
      const float d2 = dx * dx + dy * dy;
      // Also rejects a NaN d2; at d2 = r2 / 2 and strength 0.8, w is 0.4.
      if (!(d2 < r2)) continue;
      const float w = (1.0f - d2 / r2) * strength;
      const float k = std::isnan(w) ? 0.0f : std::clamp(w, 0.0f, 1.0f);
      if (k != 0.0f && on_canvas(canvas, i, j))
        at(canvas, i, j) = plain_blend(colour, at(canvas, i, j), k);
    }
  }
}

void draw_line(Canvas& canvas, float x0, float y0, float x1, float y1, float width,
               uint32_t colour) {
  const float length = std::sqrt((x1 - x0) * (x1 - x0) + (y1 - y0) * (y1 - y0));
  // Roughly one stamp per pixel of length, and at least one: length 3.2 gives n = 4 and five
  // stamps at t = 0, 0.25, …, 1; a zero-length line still stamps its point.
  const int32_t n = std::max(1, trunc_i32(std::ceil(length)));
  for (int32_t s = 0; s <= n; ++s) {
    const float px = x0 + (x1 - x0) * float(s) / float(n);
    const float py = y0 + (y1 - y0) * float(s) / float(n);
    // Wide lines are stamped as discs of radius width / 2; thin ones set the single pixel at the
    // truncated point.
    if (width > 1.5f) {
      canvas_reference::fill_disc(canvas, px, py, width / 2.0f, colour);
    } else if (on_canvas(canvas, trunc_i32(px), trunc_i32(py))) {
      at(canvas, trunc_i32(px), trunc_i32(py)) = colour & RGB_MASK;
    }
  }
}

void blit(Canvas& canvas, const Picture& picture, int32_t x, int32_t y, float opacity,
          bool additive) {
  for (uint32_t v = 0; v < picture.height; ++v) {
    for (uint32_t u = 0; u < picture.width; ++u) {
      const int64_t i = int64_t(x) + u, j = int64_t(y) + v;
      if (!on_canvas(canvas, i, j)) continue;
      const uint8_t* s = &picture.rgba[(size_t(v) * picture.width + u) * 4];
      // The source alpha scales the opacity; pixels whose weight does not exceed MIN_WEIGHT, and
      // NaN weights, are left as they are.
      const float k = float(s[3]) / 255.0f * opacity;
      if (!(k > MIN_WEIGHT)) continue;
      uint32_t& p = at(canvas, i, j);
      if (additive) {
        const auto add = [&](uint32_t pc, uint8_t sc) {
          // Added light is capped and truncated: p = 200, s = 100, k = 0.8 gives 280, which is
          // stored as 255.
          const float value = float(pc) + float(sc) * k;
          return uint32_t(value < 255.0f ? value : 255.0f);
        };
        p = pack(add(red(p), s[0]), add(green(p), s[1]), add(blue(p), s[2]));
      } else {
        p = plain_blend(pack(s[0], s[1], s[2]), p, std::min(k, 1.0f));
      }
    }
  }
}

void blit_scaled(Canvas& canvas, const Picture& picture, int32_t x, int32_t y, int32_t w,
                 int32_t h) {
  // Returns early on an empty picture or size, which also keeps the divisions below from dividing
  // by zero.
  if (picture.width == 0 || picture.height == 0 || w <= 0 || h <= 0) return;
  for (int64_t r = 0; r < h; ++r) {
    for (int64_t c = 0; c < w; ++c) {
      const int64_t i = x + c, j = y + r;
      if (!on_canvas(canvas, i, j)) continue;
      // Nearest source row, computed in uint64 so the product cannot overflow: height 10 drawn at
      // h = 4 samples rows 0, 2, 5 and 7.
      const uint64_t sy = uint64_t(picture.height) * uint64_t(r) / uint64_t(h);
      const uint64_t sx = uint64_t(c) * picture.width / uint64_t(w);
      const uint8_t* s = &picture.rgba[(sy * picture.width + sx) * 4];
      if (s[3] == 0) continue;
      uint32_t& p = at(canvas, i, j);
      const auto mix = [&](uint32_t sc, uint32_t pc) {
        // Integer mix, truncated; opacity plays no part: sc = 200, pc = 100, alpha 128 gives 38300
        // / 255 = 150.
        return (sc * s[3] + pc * (255u - s[3])) / 255u;
      };
      p = pack(mix(s[0], red(p)), mix(s[1], green(p)), mix(s[2], blue(p)));
    }
  }
}

}  // namespace canvas_reference
