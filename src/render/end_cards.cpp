// The night-end card and the ending sheet. Neither is built yet, so both
// layers draw nothing.
#include "render/end_cards.h"

void draw_night_end(const RenderState&, Canvas&, const Show&, const GestureState&) {}

void draw_ending(const RenderState&, Canvas&, const Show&, const GestureState&) {}

int32_t night_end_card(const FontSet&, Canvas*, const NightTally&, float, float, uint64_t,
                       uint64_t) {
  return 0;
}

Rect ending_sheet_rect(const FontSet&, Ending) {
  return {};
}
