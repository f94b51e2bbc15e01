// The magician's five prepared pictures, all cut from the one painting "m-fennick".
#include <algorithm>

#include "desk_gfx/picture_ops.h"
#include "desk_gfx/pictures_internal.h"

namespace {

constexpr float SOURCE_WIDTH = 720.0f;  // the painting's designed width; cuts scale from it
constexpr uint32_t POSE_HEIGHT = 136;
constexpr uint32_t TALL_HEIGHT = 149;
constexpr float TILT_COS = 0.9986295f;  // three degrees
constexpr float TILT_SIN = 0.05233596f;

// width * height / base_height in integers, at least 1; a base of 0 counts as 1.
uint32_t width_at_height(uint32_t width, uint32_t height, uint32_t base_height) {
  const uint64_t wide = uint64_t(width) * height / std::max<uint32_t>(base_height, 1);
  return uint32_t(std::clamp<uint64_t>(wide, 1, UINT32_MAX));
}

// The length a cut of `length` from `start` keeps of `size`, clamped as crop clamps it.
uint32_t kept(uint32_t start, uint32_t length, uint32_t size) {
  return std::min(size - std::min(start, size), length);
}

// The sizes a painting of width x height prepares, known from its header alone.
struct FennickSizes {
  uint32_t w136 = 0, w149 = 0;      // the figures' widths at 136 and 149 high
  uint32_t head_w = 0, head_h = 0;  // the head piece at the upright figure's scale
};

FennickSizes fennick_sizes(uint32_t width, uint32_t height) {
  const float s = float(width) / SOURCE_WIDTH;
  const uint32_t base_w = kept(scaled(s, 200), scaled(s, 270), width);
  const uint32_t base_h = kept(scaled(s, 30), scaled(s, 680), height);
  FennickSizes sizes;
  sizes.w136 = width_at_height(base_w, POSE_HEIGHT, base_h);
  sizes.w149 = width_at_height(base_w, TALL_HEIGHT, base_h);
  sizes.head_w = width_at_height(kept(scaled(s, 95), scaled(s, 110), base_w), POSE_HEIGHT, base_h);
  sizes.head_h = width_at_height(kept(0, scaled(s, 64), base_h), POSE_HEIGHT, base_h);
  return sizes;
}

// Three figures at 136 high (upright, tilted, shade), the tall one and the head.
uint64_t fennick_prepared_pixels(uint32_t width, uint32_t height) {
  const FennickSizes f = fennick_sizes(width, height);
  return 3 * uint64_t(f.w136) * POSE_HEIGHT + uint64_t(f.w149) * TALL_HEIGHT +
         uint64_t(f.head_w) * f.head_h;
}

Picture prepared(const Picture& source, uint32_t width, uint32_t height, float brightness,
                 float saturation, Tint tint) {
  Picture out = resample(source, width, height);
  recolour(out, brightness, saturation, tint);
  return out;
}

}  // namespace

void prepare_fennick(DeliveryReport& report, PictureSet& set) {
  const auto source =
      load_accepted_picture(report, "m-fennick", PictureRule::Standard, fennick_prepared_pixels);
  if (!source) return;
  const FennickSizes sizes = fennick_sizes(source->width, source->height);
  const uint32_t w136 = sizes.w136, w149 = sizes.w149;
  if (w136 > FENNICK_MAX_WIDTH || w149 > FENNICK_MAX_WIDTH) return;
  const float s = float(source->width) / SOURCE_WIDTH;

  // The base crop, without the stand the painting shows at his feet.
  Picture base = crop(*source, scaled(s, 200), scaled(s, 30), scaled(s, 270), scaled(s, 680));
  const uint32_t wb = base.width, hb = base.height;
  clear_region(base, std::min(scaled(s, 200), wb), scaled(s, 570), wb, hb);

  set.fennick_poses[FENNICK_UPRIGHT] =
      prepared(base, w136, POSE_HEIGHT, 1.0f, 1.0f, {1.05f, 1.0f, 0.93f});
  set.fennick_poses[FENNICK_TALL] =
      prepared(base, w149, TALL_HEIGHT, 1.15f, 1.1f, {1.12f, 1.04f, 0.82f});
  set.fennick_shade = prepared(base, w136, POSE_HEIGHT, 0.45f, 0.08f, {1.0f, 1.0f, 1.05f});

  // Tilted, with the head cut away: the separate head is drawn over it, nodding.
  Picture tilted = rotate_about_bottom_centre(base, TILT_COS, TILT_SIN);
  clear_region(tilted, std::min(scaled(s, 90), wb), 0, std::min(scaled(s, 215), wb),
               std::min(scaled(s, 64), hb));
  set.fennick_poses[FENNICK_TILTED] =
      prepared(tilted, w136, POSE_HEIGHT, 1.12f, 0.5f, {0.92f, 0.98f, 1.16f});

  const Picture head = crop(base, scaled(s, 95), 0, scaled(s, 110), scaled(s, 64));
  set.fennick_head = prepared(head, sizes.head_w, sizes.head_h, 1.0f, 0.6f, {0.95f, 0.98f, 1.1f});
}
