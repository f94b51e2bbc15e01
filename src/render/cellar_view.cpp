// The cellar view. So far only the dark room it is painted on; the brick wall,
// lamps, shelves, stations and cards are drawn over it as they land.
#include "render/cellar_view.h"

#include "render/canvas/canvas.h"
#include "render/palette.h"

namespace {
constexpr int32_t CELLAR_TOP = 264;
}  // namespace

void draw_cellar(const RenderState&, Canvas& canvas, const Show&, const GestureState&) {
  fill_rect(canvas, 0, CELLAR_TOP, int32_t(canvas.width), int32_t(canvas.height) - CELLAR_TOP,
            NIGHT);
}
