// The house as one layer of the stage, the seats' geometry, and the cabbages a
// jeering house throws.
#include "render/house/house_view.h"

#include <algorithm>

#include "render/house/house_parts.h"
#include "render/palette.h"
#include "render/render_state.h"

namespace {

constexpr float CABBAGE_FLIGHT_MS = 900.0f;
constexpr float CABBAGE_LANDING_Y = 210.0f;
constexpr float CABBAGE_ARC = 260.0f;
constexpr float SPLAT_Y = 216.0f;
constexpr uint32_t SPLAT = 0x6B863E;

}  // namespace

// The boxes and the bill board go through draw_kept with their keys, so their pixels can be copied
// back while the key holds; cabbages, prop flight and captions are drawn directly each frame, and
// the prop flight may flip its caption's side in the memory.
void draw_house(RenderState& state, Canvas& canvas, const Show& show) {
  draw_kept(state.kept, KeptLayerId::Boxes, canvas, boxes_key(state.memory, show),
            [&](Canvas& c) { draw_boxes(c, state.memory, show); });
  draw_kept(state.kept, KeptLayerId::BillBoard, canvas, bill_board_key(state, show),
            [&](Canvas& c) { draw_bill_board(c, state, show); });
  draw_cabbages(canvas, state.memory);
  draw_prop_flight(canvas, state, show);
  draw_caption_bubbles(canvas, state);
}

// Each box has three columns 45 pixels apart; for example, seat 7 is 7 % 3 = 1, giving 45 + 840 =
// 885.
int32_t seat_x(uint8_t seat) {
  return int32_t(seat % 3) * 45 + (seat < 6 ? 30 : 840);
}

// Tiers alternate by threes: seats 0-2 and 6-8 are upper, 3-5 and 9-11 lower.
bool seat_upper_tier(uint8_t seat) {
  return (seat / 3) % 2 == 0;
}

int32_t seat_head_y(uint8_t seat) {
  return seat_upper_tier(seat) ? 80 : 184;
}

void draw_cabbages(Canvas& canvas, const EventMemory& memory) {
  const uint64_t now = memory.now_ms;
  for (const Throw& t : memory.throws) {
    // Not thrown yet, or already swept up (the memory forgets it at the same age).
    if (t.start_ms > now || now - t.start_ms >= THROW_LIFE_MS) continue;
    // p stops at 1 after 900 ms, leaving the splat at target_x.
    const float p = std::min(float(now - t.start_ms) / CABBAGE_FLIGHT_MS, 1.0f);
    const float x = t.start_x + (t.target_x - t.start_x) * p;
    if (p < 1.0f) {
      // The bulge CABBAGE_ARC * p * (1 - p) peaks at p = 0.5, lifting the cabbage 65 pixels above
      // the straight path.
      const float y =
          t.start_y + (CABBAGE_LANDING_Y - t.start_y) * p - CABBAGE_ARC * p * (1.0f - p);
      // The ink disc shows as a 1.5-pixel rim around the cabbage.
      fill_disc(canvas, x, y, 8.5f, INK);
      fill_disc(canvas, x, y, 7.0f, CABBAGE);
    } else {
      fill_ellipse(canvas, x, SPLAT_Y, 11.0f, 4.0f, SPLAT);
    }
  }
}
