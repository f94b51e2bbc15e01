// The stage view. So far only its back wall, which covers the whole band;
// the backdrop, scenery, magician and house are drawn over it as they land.
#include "render/stage_view.h"

#include "render/canvas/canvas.h"

namespace {
constexpr uint32_t STAGE_WALL = 0x2E1B16;
constexpr int32_t STAGE_ROWS = 236;
}  // namespace

void draw_stage_view(RenderState&, Canvas& canvas, const Show&, const GestureState&) {
  fill_rect(canvas, 0, 0, int32_t(canvas.width), STAGE_ROWS, STAGE_WALL);
}
