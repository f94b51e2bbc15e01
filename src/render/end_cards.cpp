// The night-end card and the ending sheet. Neither is built yet, so both
// layers draw nothing.
#include "render/end_cards.h"

void draw_night_end(const RenderState&, Canvas&, const Show&, const GestureState&) {}

void draw_ending(const RenderState&, Canvas&, const Show&, const GestureState&) {}
