// The title sheet and the credits sheet. The title sheet is not built yet and
// draws nothing; the credits sheet so far has its lamp-lit ground, which
// replaces the whole frame as the credits must.
#include "render/title_sheet.h"

#include "render/canvas/canvas.h"
#include "render/palette.h"

void draw_title_sheet(const RenderState&, Canvas&, const MenuState&, const GestureState&) {}

void draw_credits_sheet(const RenderState&, Canvas& canvas, const MenuState&, const GestureState&) {
  fill_rect(canvas, 0, 0, int32_t(canvas.width), int32_t(canvas.height), NIGHT);
  glow(canvas, 480.0f, 40.0f, 500.0f, LAMP_LIGHT, 0.25f);
}

int32_t title_words(const FontSet&, Canvas*) {
  return 0;
}
