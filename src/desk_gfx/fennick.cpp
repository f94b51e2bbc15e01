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
// What a painting of the designed proportions (a base crop of 270 x 680)
// yields: three figures of 54 x 136, the tall one of 59 x 149, the head of 22 x 12.
constexpr uint64_t PREPARED_PIXELS = 3 * 54 * 136 + 59 * 149 + 22 * 12;

// width * height / base_height in integers, at least 1; a base of 0 counts as 1.
uint32_t width_at_height(uint32_t width, uint32_t height, uint32_t base_height) {
  const uint64_t wide = uint64_t(width) * height / std::max<uint32_t>(base_height, 1);
  return uint32_t(std::clamp<uint64_t>(wide, 1, UINT32_MAX));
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
      load_accepted_picture(report, "m-fennick", PictureRule::Standard, PREPARED_PIXELS);
  if (!source) return;
  const float s = float(source->width) / SOURCE_WIDTH;

  // The base crop, without the stand the painting shows at his feet.
  Picture base = crop(*source, scaled(s, 200), scaled(s, 30), scaled(s, 270), scaled(s, 680));
  const uint32_t wb = base.width, hb = base.height;
  clear_region(base, std::min(scaled(s, 200), wb), scaled(s, 570), wb, hb);

  const uint32_t w136 = width_at_height(wb, POSE_HEIGHT, hb);
  const uint32_t w149 = width_at_height(wb, TALL_HEIGHT, hb);
  if (w136 > FENNICK_MAX_WIDTH || w149 > FENNICK_MAX_WIDTH) return;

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
  set.fennick_head = prepared(head, width_at_height(head.width, POSE_HEIGHT, hb),
                              width_at_height(head.height, POSE_HEIGHT, hb), 1.0f, 0.6f,
                              {0.95f, 0.98f, 1.1f});
}
