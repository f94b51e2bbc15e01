// The house: not drawn yet. The seat geometry is in place for the caption boxes.
#include "render/house_view.h"

#include <algorithm>

#include "text/layout.h"

void draw_house(RenderState&, Canvas&, const Show&) {}

int32_t seat_x(uint8_t seat) {
  return int32_t(seat % 3) * 45 + (seat < 6 ? 30 : 840);
}

bool seat_upper_tier(uint8_t seat) {
  return (seat / 3) % 2 == 0;
}

BubbleBox caption_bubble_box(const FontSet&, std::string_view, uint8_t, int32_t) {
  return {};
}
