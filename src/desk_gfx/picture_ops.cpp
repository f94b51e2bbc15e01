// Picture preparation: the exact arithmetic the prepared pictures depend on.
#include "desk_gfx/picture_ops.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

namespace {

// Byte offset of the pixel's red in row-major RGBA, computed in size_t so large pictures do not
// overflow 32 bits; at width 10, pixel (3, 2) starts at (20 + 3) * 4 = 92.
size_t pixel_index(const Picture& picture, uint32_t x, uint32_t y) {
  return (size_t(y) * picture.width + x) * 4;
}

// Every byte is zero, so each pixel is transparent black.
Picture transparent(uint32_t width, uint32_t height) {
  Picture out;
  out.width = width;
  out.height = height;
  out.rgba.assign(size_t(width) * height * 4, 0);
  return out;
}

// The source pixels one destination column (or row) covers, and how much of each.
struct Span {
  uint32_t first = 0;
  uint32_t count = 0;
  // The span's coverages sit at coverage[coverage_at] up to coverage[coverage_at + count - 1].
  uint32_t coverage_at = 0;  // index of the first coverage in the shared list
};

void build_spans(uint32_t source_size, uint32_t size, std::vector<Span>& spans,
                 std::vector<float>& coverage) {
  // Source pixels per destination pixel. Example: source 5 to size 2 gives scale 2.5; u = 0 spans
  // [0, 2.5) with coverages 1, 1, 0.5, and u = 1 spans [2.5, 5) with 0.5, 1, 1.
  const float scale = float(source_size) / float(size);
  spans.resize(size);
  coverage.clear();
  for (uint32_t u = 0; u < size; ++u) {
    const float lo = float(u) * scale;
    const float hi = float(u + 1) * scale;
    const auto first = uint32_t(lo);
    // The clamp keeps a float hi just over source_size from reaching a column past the last.
    const auto end = uint32_t(std::min(float(source_size), std::ceil(hi)));
    Span& span = spans[u];
    span.first = first;
    span.count = end > first ? end - first : 0;
    span.coverage_at = uint32_t(coverage.size());
    for (uint32_t i = first; i < first + span.count; ++i) {
      // The overlap of source pixel [i, i+1) with [lo, hi), never below zero.
      coverage.push_back(std::max(0.0f, std::min(hi, float(i + 1)) - std::max(lo, float(i))));
    }
  }
}

uint8_t rounded_byte(float value) {
  return uint8_t(std::clamp(std::round(value), 0.0f, 255.0f));
}

}  // namespace

Picture crop(const Picture& picture, uint32_t x, uint32_t y, uint32_t w, uint32_t h) {
  // Clamping the start keeps the subtractions below from wrapping; a start past the edge gives an
  // empty picture.
  const uint32_t x0 = std::min(x, picture.width);
  const uint32_t y0 = std::min(y, picture.height);
  Picture out;
  out.width = std::min(picture.width - x0, w);
  out.height = std::min(picture.height - y0, h);
  if (out.width == 0 || out.height == 0) return out;
  out.rgba.resize(size_t(out.width) * out.height * 4);
  for (uint32_t row = 0; row < out.height; ++row) {
    // Rows are copied one at a time because source rows lie picture.width pixels apart, not
    // out.width.
    std::memcpy(&out.rgba[pixel_index(out, 0, row)], &picture.rgba[pixel_index(picture, x0, y0 + row)],
                size_t(out.width) * 4);
  }
  return out;
}

Picture resample(const Picture& picture, uint32_t width, uint32_t height) {
  Picture out = transparent(width, height);
  // Returning here also keeps build_spans from dividing by a zero size.
  if (picture.width == 0 || picture.height == 0 || width == 0 || height == 0) return out;
  std::vector<Span> columns, rows;
  std::vector<float> column_coverage, row_coverage;
  build_spans(picture.width, width, columns, column_coverage);
  build_spans(picture.height, height, rows, row_coverage);
  for (uint32_t v = 0; v < height; ++v) {
    const Span& row = rows[v];
    for (uint32_t u = 0; u < width; ++u) {
      const Span& column = columns[u];
      float weight_sum = 0, coverage_sum = 0, r = 0, g = 0, b = 0;
      for (uint32_t j = 0; j < row.count; ++j) {
        const float cy = row_coverage[row.coverage_at + j];
        // A span's source pixels are adjacent in a row, so the pointer steps 4 bytes per column.
        const uint8_t* source = &picture.rgba[pixel_index(picture, column.first, row.first + j)];
        for (uint32_t i = 0; i < column.count; ++i, source += 4) {
          const float coverage = column_coverage[column.coverage_at + i] * cy;
          const float weight = coverage * float(source[3]);
          weight_sum += weight;
          coverage_sum += coverage;
          r += weight * float(source[0]);
          g += weight * float(source[1]);
          b += weight * float(source[2]);
        }
      }
      if (weight_sum <= 0.0f) continue;  // nothing opaque under it: stays (0, 0, 0, 0)
      uint8_t* target = &out.rgba[pixel_index(out, u, v)];
      target[0] = rounded_byte(r / weight_sum);
      target[1] = rounded_byte(g / weight_sum);
      target[2] = rounded_byte(b / weight_sum);
      // Alpha is the coverage-weighted mean alpha. Example: one opaque red and one transparent
      // pixel at equal coverage give exactly red, with alpha 255 / 2 = 127.5, rounded to 128.
      target[3] = rounded_byte(weight_sum / coverage_sum);
    }
  }
  return out;
}

void recolour(Picture& picture, float brightness, float saturation, Tint tint) {
  const auto adjust = [&](uint8_t channel, float lum, float t) {
    // Saturation 0 gives the grey of lum and 1 keeps the colour; the result is truncated, not
    // rounded. Example: channel 200, lum 100, saturation 0.5 and factors 1 give 150.
    const float value = ((float(channel) - lum) * saturation + lum) * brightness * t;
    return uint8_t(std::clamp(value, 0.0f, 255.0f));
  };
  for (size_t i = 0; i + 3 < picture.rgba.size(); i += 4) {
    uint8_t* p = &picture.rgba[i];
    // lum is taken before any channel changes, so all three channels use the same value.
    const float lum = 0.3f * float(p[0]) + 0.59f * float(p[1]) + 0.11f * float(p[2]);
    p[0] = adjust(p[0], lum, tint.r);
    p[1] = adjust(p[1], lum, tint.g);
    p[2] = adjust(p[2], lum, tint.b);
  }
}

void flip_vertical(Picture& picture) {
  const size_t stride = size_t(picture.width) * 4;
  // The rows meet in the middle: height 5 swaps rows 0 and 4, then 1 and 3, and leaves row 2;
  // heights 0 and 1 swap nothing.
  for (uint32_t top = 0, bottom = picture.height; top + 1 < bottom; ++top) {
    --bottom;
    std::swap_ranges(picture.rgba.begin() + top * stride, picture.rgba.begin() + (top + 1) * stride,
                     picture.rgba.begin() + bottom * stride);
  }
}

void clear_region(Picture& picture, uint32_t x0, uint32_t y0, uint32_t x1, uint32_t y1) {
  // Only the ends are clamped; when y0 ≥ y1 the loop does nothing.
  x1 = std::min(x1, picture.width);
  y1 = std::min(y1, picture.height);
  if (x0 >= x1) return;
  for (uint32_t y = y0; y < y1; ++y) {
    std::memset(&picture.rgba[pixel_index(picture, x0, y)], 0, size_t(x1 - x0) * 4);
  }
}

Picture rotate_about_bottom_centre(const Picture& picture, float cos_a, float sin_a) {
  // Positions that map outside the source leave their pixel transparent.
  Picture out = transparent(picture.width, picture.height);
  const float cx = float(picture.width) / 2.0f;
  const float bottom = float(picture.height);
  for (uint32_t y = 0; y < picture.height; ++y) {
    const float dy = float(y) - bottom;
    for (uint32_t x = 0; x < picture.width; ++x) {
      const float dx = float(x) - cx;
      // Each destination pixel reads back from the source, so the result has no gaps. trunc turns
      // -0.4 into -0, which passes the < 0 test and reads column 0.
      const float sx = std::trunc(cx + dx * cos_a - dy * sin_a);
      const float sy = std::trunc(bottom + dx * sin_a + dy * cos_a);
      if (sx < 0.0f || sy < 0.0f || sx >= float(picture.width) || sy >= bottom) continue;
      std::memcpy(&out.rgba[pixel_index(out, x, y)],
                  &picture.rgba[pixel_index(picture, uint32_t(sx), uint32_t(sy))], 4);
    }
  }
  return out;
}

void key_out_background(Picture& picture, float distance) {
  if (picture.width < 3 || picture.height < 3) return;
  // Sample points two pixels in from each edge; at width 10 these are columns 2 and 7.
  const uint32_t right = picture.width - 3, bottom = picture.height - 3;
  const uint8_t* corners[4] = {&picture.rgba[pixel_index(picture, 2, 2)],
                               &picture.rgba[pixel_index(picture, right, 2)],
                               &picture.rgba[pixel_index(picture, 2, bottom)],
                               &picture.rgba[pixel_index(picture, right, bottom)]};
  float mean[3] = {0, 0, 0};
  for (const uint8_t* corner : corners) {
    for (int c = 0; c < 3; ++c) mean[c] += 0.25f * float(corner[c]);
  }
  for (size_t i = 0; i + 3 < picture.rgba.size(); i += 4) {
    uint8_t* p = &picture.rgba[i];
    const float dr = float(p[0]) - mean[0];
    const float dg = float(p[1]) - mean[1];
    const float db = float(p[2]) - mean[2];
    // The test uses RGB distance to the mean and is strict, so a distance of 0 keys nothing.
    // Colour bytes are kept; only alpha is zeroed.
    if (std::sqrt(dr * dr + dg * dg + db * db) < distance) p[3] = 0;
  }
}
