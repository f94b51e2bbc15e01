// The magician's cabinet at the right of the stage, with the gauge of his standing:
// the darker the gauge and the longer its chain, the lower he stands.
#include <algorithm>

#include "desk_gfx/pictures.h"
#include "render/stage/magician.h"
#include "render/stage/stage_parts.h"
#include "sim/show.h"

namespace {

constexpr uint32_t CABINET = 0x221A2A;
constexpr uint32_t GAUGE = 0x4A3A58;
constexpr uint32_t GAUGE_SHADOW = 0x120C14;

constexpr int32_t GAUGE_ROWS = 42;
constexpr int32_t ROWS_PER_LINK = 8;
constexpr float PADLOCK_BELOW = 30.0f;  // standing under which the cabinet is locked

// Five small gold crosses down the door, zigzagging between two columns.
void draw_crosses(Canvas& canvas) {
  for (int32_t k = 0; k < 5; ++k) {
    const int32_t cx = 737 + (17 * k) % 34;
    const int32_t cy = 110 + 21 * k;
    fill_rect(canvas, cx, cy, 7, 1, GOLD);
    fill_rect(canvas, cx + 3, cy - 3, 1, 7, GOLD);
  }
}

void draw_gauge(Canvas& canvas, float standing) {
  fill_rect(canvas, 744, 116, 26, 46, INK);
  fill_rect(canvas, 746, 118, 22, 42, GAUGE);
  const float fallen = std::clamp(1.0f - standing / 100.0f, 0.0f, 1.0f);
  const int32_t g = trunc_i32(float(GAUGE_ROWS) * fallen);
  fill_rect(canvas, 746, 160 - g, 22, g, GAUGE_SHADOW);
  for (int32_t i = 0; i < g / ROWS_PER_LINK; ++i) {
    fill_ring(canvas, 757.0f, float(156 - 8 * i), 4.0f, 1.5f, IRON);
  }
}

// His face in the cabinet when no painted shade of him was delivered.
void draw_face(Canvas& canvas) {
  fill_disc(canvas, 757.0f, 135.0f, 10.5f, INK);
  fill_disc(canvas, 757.0f, 135.0f, 9.0f, SKIN);
  draw_line(canvas, 751.0f, 139.0f, 763.0f, 139.0f, 2.0f, INK);  // thirteen dots of mouth
  fill_rect(canvas, 753, 132, 2, 2, INK);
  fill_rect(canvas, 759, 132, 2, 2, INK);
}

void draw_padlock(Canvas& canvas) {
  fill_ring(canvas, 757.0f, 176.0f, 5.0f, 2.0f, IRON);
  draw_panel(canvas, 750, 179, 14, 12, GOLD);
}

}  // namespace

void draw_cabinet(Canvas& canvas, const StageFrame& frame) {
  draw_panel(canvas, 732, 98, 50, 118, CABINET);
  draw_crosses(canvas);
  fill_rect(canvas, 729, 90, 56, 10, INK);  // lintel
  fill_rect(canvas, 731, 92, 52, 6, GOLD);
  draw_gauge(canvas, frame.show.standing);
  const bool in_cabinet = magician_in_cabinet(frame.show);
  if (in_cabinet && !frame.pictures.fennick_shade.has_value()) draw_face(canvas);
  if (in_cabinet || frame.show.standing < PADLOCK_BELOW) draw_padlock(canvas);
}
