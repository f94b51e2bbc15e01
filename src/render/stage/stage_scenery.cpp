// The fixed scenery of the stage: wall, backdrop, floor with its trapdoors,
// proscenium and drapes, footlights.
#include <array>
#include <cmath>

#include "desk_gfx/pictures.h"
#include "render/kept_layers.h"
#include "render/stage/stage_parts.h"

namespace {

constexpr uint32_t WALL = 0x2E1B16;
constexpr uint32_t SKY = 0x29466B;
constexpr uint32_t PILLAR = 0x3D5F86;
constexpr uint32_t MOON = 0xE8DDB0;
constexpr uint32_t FLOORBOARD = 0x5D4229;
constexpr uint32_t CURTAIN_RED = 0xA8261E;
constexpr uint32_t FOLD_RED = 0x6E1612;
constexpr uint32_t LAMP_GLOW = 0xFFD27A;

// The opening of the stage, inside the proscenium.
constexpr int32_t BACKDROP_X = 168;
constexpr int32_t BACKDROP_Y = 34;
constexpr int32_t BACKDROP_W = 624;
constexpr int32_t SHADED_ROWS = 40;  // the delivered backdrop darkens toward the flies

constexpr float TRAP_OPEN = 0.05f;
constexpr int32_t TRAPDOOR_LEFT_X = 412;
constexpr int32_t TRAPDOOR_RIGHT_X = 642;

constexpr int32_t FOOTLIGHTS = 20;

void draw_painted_backdrop(Canvas& canvas) {
  fill_rect(canvas, BACKDROP_X, BACKDROP_Y, BACKDROP_W, STAGE_ROWS - BACKDROP_Y, SKY);
  for (int32_t k = 0; k < 5; ++k) {
    fill_rect(canvas, 202 + 110 * k, 68, 38, 8, PILLAR);    // capital
    fill_rect(canvas, 208 + 110 * k, 74, 26, 150, PILLAR);  // shaft
  }
  // A crescent: the full moon with a disc of sky bitten out of it.
  fill_disc(canvas, 640.0f, 78.0f, 18.0f, MOON);
  fill_disc(canvas, 648.0f, 72.0f, 15.0f, SKY);
}

void draw_trapdoor(Canvas& canvas, int32_t x0, float amount) {
  outline_rect(canvas, x0, 218, 76, 8, 1, INK);
  if (amount > TRAP_OPEN) fill_rect(canvas, x0 + 1, 219, 74, 6, INK);
}

void draw_side_drape(Canvas& canvas, int32_t x0) {
  fill_rect(canvas, x0, 34, 30, 162, CURTAIN_RED);
  for (int32_t fold : {4, 13, 22}) fill_rect(canvas, x0 + fold, 34, 3, 162, FOLD_RED);
  // The tie-back cord: 34 gold dots from the floor's edge up to the right.
  draw_line(canvas, float(x0), 196.0f, float(x0 + 30), 184.0f, 2.0f, GOLD);
}

}  // namespace

void draw_backdrop(Canvas& canvas, const PictureSet& pictures) {
  fill_rect(canvas, 0, 0, int32_t(canvas.width), STAGE_ROWS, WALL);
  if (!pictures.stage_backdrop.has_value()) {
    draw_painted_backdrop(canvas);
    return;
  }
  const Picture& backdrop = *pictures.stage_backdrop;
  blit_scaled(canvas, backdrop, BACKDROP_X, BACKDROP_Y, int32_t(backdrop.width),
              int32_t(backdrop.height));
  for (int32_t j = 0; j < SHADED_ROWS; ++j) {
    const float alpha = (1.0f - float(j) / float(SHADED_ROWS)) * 0.5f;
    blend_rect(canvas, BACKDROP_X, BACKDROP_Y + j, BACKDROP_W, 1, INK, alpha);
  }
}

void draw_stage_floor(Canvas& canvas, const StageFrame& frame) {
  const PointF floor[] = {{168.0f, 196.0f}, {792.0f, 196.0f}, {960.0f, 236.0f}, {0.0f, 236.0f}};
  fill_polygon(canvas, floor, STAGE_FLOOR);
  // Each board line is a one-pixel line straight across the width: a row.
  for (int32_t y = 200; y <= 230; y += 6) fill_rect(canvas, 0, y, 960, 1, FLOORBOARD);
  draw_trapdoor(canvas, TRAPDOOR_LEFT_X, frame.of(Station::TrapdoorLeft));
  draw_trapdoor(canvas, TRAPDOOR_RIGHT_X, frame.of(Station::TrapdoorRight));
}

void draw_proscenium(Canvas& canvas) {
  fill_rect(canvas, 150, 0, 18, 236, CURTAIN_RED);
  fill_rect(canvas, 792, 0, 18, 236, CURTAIN_RED);
  fill_rect(canvas, 150, 0, 660, 34, CURTAIN_RED);
  fill_rect(canvas, 164, 34, 4, 162, GOLD);
  fill_rect(canvas, 792, 34, 4, 162, GOLD);
  fill_rect(canvas, 150, 0, 3, 236, GOLD);
  fill_rect(canvas, 807, 0, 3, 236, GOLD);
  draw_side_drape(canvas, 168);
  draw_side_drape(canvas, 762);
  // The valance: a dark rim shows below each bright scallop.
  for (int32_t j = 0; j < 12; ++j) {
    const float cx = float(194 + 52 * j);
    fill_ellipse(canvas, cx, 36.0f, 28.0f, 12.0f, FOLD_RED);
    fill_ellipse(canvas, cx, 34.0f, 26.0f, 10.0f, CURTAIN_RED);
  }
}

void draw_footlights(KeptLayers& kept, Canvas& canvas, uint64_t now_ms) {
  // All the light first, so that no lamp's glow washes over its neighbour's
  // housing. The light never changes: it is kept row by row, relit only where
  // something moved beneath it.
  std::array<SteadyLight, FOOTLIGHTS> lights;
  for (int32_t k = 0; k < FOOTLIGHTS; ++k) {
    lights[size_t(k)] = {float(186 + 31 * k), 230.0f, 26.0f, LAMP_GLOW, 0.18f};
  }
  draw_kept_lights(kept, KeptLightsId::Footlights, canvas, lights);
  // A flame reaches over its own housing's top but no other housing, so all
  // the housings can go down before the flames.
  draw_kept(kept, KeptLayerId::FootlightHousings, canvas, LayerKey(), [](Canvas& c) {
    for (int32_t k = 0; k < FOOTLIGHTS; ++k) fill_rect(c, 186 + 31 * k - 5, 229, 10, 6, IRON);
  });
  const float t = float(now_ms);
  for (int32_t k = 0; k < FOOTLIGHTS; ++k) {
    const float flicker = 0.4f * std::sin(float(k) + 0.013f * t);
    fill_disc(canvas, float(186 + 31 * k), 228.0f, 2.5f + flicker, LAMP_LIGHT);
  }
}
