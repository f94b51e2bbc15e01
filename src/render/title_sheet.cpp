// The title sheet and the credits sheet. Neither is built yet, so both layers
// draw nothing.
#include "render/title_sheet.h"

void draw_title_sheet(const RenderState&, Canvas&, const MenuState&, const GestureState&) {}

void draw_credits_sheet(const RenderState&, Canvas&, const MenuState&, const GestureState&) {}
