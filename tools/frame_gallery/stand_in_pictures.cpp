// Stand-in pictures painted with the canvas primitives: a backdrop of arches,
// a silhouette of the magician in three poses with his shade and head, a pale
// ghost, embers, a smoke cloud and a few props.
#include "stand_in_pictures.h"

#include <cstdint>

#include "sim/content.h"

namespace {

constexpr uint32_t KEY = 0xFF00FF;  // painted where the picture is to be transparent

// The canvas's pixels as a picture: the key colour clear, everything else at `alpha`.
Picture picture_from(const Canvas& canvas, uint8_t alpha) {
  Picture picture{{}, canvas.width, canvas.height};
  picture.rgba.reserve(canvas.pixels.size() * 4);
  for (uint32_t p : canvas.pixels) {
    picture.rgba.insert(picture.rgba.end(), {uint8_t(p >> 16), uint8_t(p >> 8), uint8_t(p),
                                             p == KEY ? uint8_t(0) : alpha});
  }
  return picture;
}

Canvas keyed_canvas(uint32_t w, uint32_t h) {
  Canvas canvas = make_canvas(w, h);
  fill_rect(canvas, 0, 0, int32_t(w), int32_t(h), KEY);
  return canvas;
}

Picture backdrop() {
  Canvas c = make_canvas(624, 184);
  for (int32_t y = 0; y < 184; ++y) {
    const uint32_t shade = uint32_t(40 + y / 4);
    fill_rect(c, 0, y, 624, 1, shade << 16 | (shade + 20) << 8 | (shade + 50));
  }
  for (int32_t k = 0; k < 6; ++k) {  // a colonnade of dark arches
    const float cx = 52.0f + 104.0f * float(k);
    fill_rect(c, int32_t(cx) - 30, 90, 60, 94, 0x1C2436);
    fill_disc(c, cx, 90.0f, 30.0f, 0x1C2436);
  }
  return picture_from(c, 255);
}

// The magician's outline, feet at the bottom edge, in a w x h picture.
Picture silhouette(uint32_t w, uint32_t h, uint32_t coat, uint32_t face, bool with_head) {
  Canvas c = keyed_canvas(w, h);
  const float x = float(w) / 2.0f;
  const float s = float(h) / 136.0f;  // drawn for a 136-pixel figure
  const PointF body[] = {{x - 16 * s, 30 * s}, {x + 16 * s, 30 * s}, {x + 20 * s, 90 * s},
                         {x + 8 * s, 136 * s}, {x - 8 * s, 136 * s}, {x - 20 * s, 90 * s}};
  fill_polygon(c, body, coat);
  fill_rect(c, int32_t(x - 20 * s), int32_t(40 * s), int32_t(40 * s), int32_t(5 * s), 0xA8261E);
  if (with_head) {
    fill_disc(c, x, 20 * s, 11 * s, face);
    fill_rect(c, int32_t(x - 9 * s), 0, int32_t(18 * s), int32_t(10 * s), coat);
  }
  return picture_from(c, 255);
}

Picture head() {
  Canvas c = keyed_canvas(22, 12);
  fill_disc(c, 11.0f, 6.0f, 6.0f, 0xE2B48C);
  return picture_from(c, 255);
}

Picture ghost() {
  Canvas c = keyed_canvas(56, 135);
  fill_disc(c, 28.0f, 22.0f, 16.0f, 0xDDE4F4);
  const PointF robe[] = {{12, 30}, {44, 30}, {54, 134}, {2, 134}};
  fill_polygon(c, robe, 0xC8D0E8);
  return picture_from(c, 170);
}

Picture embers() {
  Canvas c = keyed_canvas(300, 250);
  for (int32_t k = 0; k < 60; ++k) {
    const float x = float((k * 97) % 300);
    const float y = float((k * 61) % 250);
    fill_disc(c, x, y, 2.0f + float(k % 3), 0xFF8A20);
  }
  return picture_from(c, 255);
}

Picture smoke() {
  Canvas c = keyed_canvas(220, 270);
  for (int32_t k = 0; k < 9; ++k) {
    fill_disc(c, 110.0f + float((k % 3) - 1) * 40.0f, 240.0f - 28.0f * float(k),
              30.0f + 3.0f * float(k), 0xE0DCD4);
  }
  return picture_from(c, 200);
}

Picture prop_picture(uint8_t prop) {
  Canvas c = keyed_canvas(48, 48);
  fill_disc(c, 24.0f, 24.0f, 22.0f, INK);
  fill_disc(c, 24.0f, 24.0f, 19.0f, prop_record(prop).colour);
  fill_disc(c, 17.0f, 17.0f, 5.0f, 0xF4F1EA);
  return picture_from(c, 255);
}

}  // namespace

PictureSet stand_in_pictures() {
  PictureSet set;
  set.stage_backdrop = backdrop();
  set.fennick_poses[FENNICK_UPRIGHT] = silhouette(54, 136, 0x23202A, 0xE2B48C, true);
  set.fennick_poses[FENNICK_TILTED] = silhouette(54, 136, 0x2A3050, 0xE2B48C, false);
  set.fennick_poses[FENNICK_TALL] = silhouette(59, 149, 0x3A2A20, 0xF0C8A0, true);
  set.fennick_shade = silhouette(54, 136, 0x4A4650, 0x6A6470, true);
  set.fennick_head = head();
  set.ghost = ghost();
  set.embers = embers();
  set.smoke = smoke();
  for (uint8_t prop = 0; prop < PROP_COUNT; prop += 2) set.prop_pictures[prop] = prop_picture(prop);
  return set;
}
