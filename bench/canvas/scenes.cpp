// Pictures and rectangles for the canvas benchmarks, built once.
#include "scenes.h"

#include <algorithm>
#include <cmath>

Canvas& bench_canvas() {
  // Built once on first call. Each pixel gets `i x 2654435761` masked to 24 bits, so neighbouring
  // pixels differ and no run of equal pixels starts the canvas.
  static Canvas canvas = [] {
    Canvas c = make_canvas();
    for (size_t i = 0; i < c.pixels.size(); ++i) c.pixels[i] = uint32_t(i * 2654435761u) & 0xFFFFFF;
    return c;
  }();
  return canvas;
}

namespace {

Picture make_picture(uint32_t w, uint32_t h,
                     uint8_t (*alpha)(uint32_t, uint32_t, uint32_t, uint32_t)) {
  // Four bytes per pixel, with `w x h x 4` computed in size_t.
  Picture p{std::vector<uint8_t>(size_t(w) * h * 4), w, h};
  for (uint32_t v = 0; v < h; ++v) {
    for (uint32_t u = 0; u < w; ++u) {
      uint8_t* px = &p.rgba[(size_t(v) * w + u) * 4];
      // Red ramps 0 to 255 across the picture and green ramps down it. `std::max(1u, w - 1)`
      // avoids dividing by zero for one-pixel-wide pictures.
      px[0] = uint8_t(u * 255 / std::max(1u, w - 1));
      px[1] = uint8_t(v * 255 / std::max(1u, h - 1));
      px[2] = uint8_t((u * 7 + v * 3) & 0xFF);
      px[3] = alpha(u, v, w, h);
    }
  }
  return p;
}

uint8_t oval_alpha(uint32_t u, uint32_t v, uint32_t w, uint32_t h, float rim) {
  // dx and dy measure each pixel centre from the middle, scaled so the edge of the ellipse sits at
  // distance 1.
  const float dx = (float(u) + 0.5f - w / 2.0f) / (w / 2.0f);
  const float dy = (float(v) + 0.5f - h / 2.0f) / (h / 2.0f);
  // Depth inside the ellipse, in pixels of the shorter half-axis, over the rim width. For the
  // sprite (half-axis 200, rim 12), distance 0.97 gives 0.03 x 200 / 12 = 0.5, or alpha 127.
  // Outside the ellipse it clamps to 0.
  const float edge = (1.0f - std::sqrt(dx * dx + dy * dy)) * (std::min(w, h) / 2.0f) / rim;
  return uint8_t(std::clamp(edge, 0.0f, 1.0f) * 255.0f);
}

}  // namespace

const Picture& gradient_picture() {
  static const Picture p = make_picture(
      600, 400, [](uint32_t u, uint32_t v, uint32_t, uint32_t) { return uint8_t(u + v); });
  return p;
}

const Picture& sprite_picture() {
  static const Picture p = make_picture(
      600, 400,
      [](uint32_t u, uint32_t v, uint32_t w, uint32_t h) { return oval_alpha(u, v, w, h, 12.0f); });
  return p;
}

const Picture& icon_picture() {
  static const Picture p = make_picture(48, 48, [](uint32_t u, uint32_t v, uint32_t w, uint32_t h) {
    return oval_alpha(u, v, w, h, 3.0f);
  });
  return p;
}

std::vector<uint32_t> premultiplied_argb(const Picture& picture) {
  std::vector<uint32_t> out(size_t(picture.width) * picture.height);
  for (size_t i = 0; i < out.size(); ++i) {
    const uint8_t* s = &picture.rgba[i * 4];
    // Adding 127 before dividing by 255 rounds. For example, c = 200 at alpha 128 gives (25600 +
    // 127) / 255 = 100.
    const auto pre = [&](uint8_t c) { return uint32_t((c * s[3] + 127) / 255); };
    out[i] = uint32_t(s[3]) << 24 | pre(s[0]) << 16 | pre(s[1]) << 8 | pre(s[2]);
  }
  return out;
}

std::vector<uint32_t> straight_argb(const Picture& picture) {
  std::vector<uint32_t> out(size_t(picture.width) * picture.height);
  for (size_t i = 0; i < out.size(); ++i) {
    const uint8_t* s = &picture.rgba[i * 4];
    out[i] = uint32_t(s[3]) << 24 | uint32_t(s[0]) << 16 | uint32_t(s[1]) << 8 | s[2];
  }
  return out;
}

const std::vector<SmallRect>& small_rects() {
  static const std::vector<SmallRect> rects = [] {
    std::vector<SmallRect> out;
    for (int32_t i = 0; i < 100; ++i) {
      // x stays within 0..895 and y within 0..475, so each 64 x 64 square ends by 959 and 539.
      out.push_back({(i * 97) % (960 - 64), (i * 53) % (540 - 64)});
    }
    return out;
  }();
  return rects;
}
