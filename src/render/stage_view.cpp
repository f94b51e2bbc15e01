// The stage view. So far its back wall, which covers the whole band, and the
// house over it; the backdrop, scenery and magician are drawn between as they land.
#include "render/stage_view.h"

#include "render/canvas/canvas.h"
#include "render/house_view.h"

namespace {
constexpr uint32_t STAGE_WALL = 0x2E1B16;
constexpr int32_t STAGE_ROWS = 236;
}  // namespace

void draw_stage_view(RenderState& state, Canvas& canvas, const Show& show, const GestureState&) {
  fill_rect(canvas, 0, 0, int32_t(canvas.width), STAGE_ROWS, STAGE_WALL);
  draw_house(state, canvas, show);
}
