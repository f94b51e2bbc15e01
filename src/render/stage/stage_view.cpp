// The stage view: scenery, the stations' effects and the magician, back to
// front, with the house drawn over the curtains and footlights.
#include "render/stage/stage_view.h"

#include "render/house/house_view.h"
#include "render/render_state.h"
#include "render/stage/magician.h"
#include "render/stage/stage_parts.h"
#include "render/station_amounts.h"

void draw_stage_view(RenderState& state, Canvas& canvas, const Show& show,
                     const GestureState& gesture) {
  StageFrame frame{state.pictures, state.memory, show};
  for (uint8_t s = 0; s < STATION_COUNT; ++s) {
    frame.amount[s] = station_amount(state.memory, show, gesture, s);
  }
  draw_backdrop(canvas, state.pictures);
  draw_stage_floor(canvas, frame);
  draw_backcloth(canvas, frame);
  draw_lifts_and_trolley(canvas, frame);
  draw_shade_and_ghost(canvas, frame);
  draw_cabinet(canvas, frame);  // over the shade's lower part: only head and shoulders show
  draw_magician(canvas, frame);
  draw_smoke(canvas, frame);
  draw_doves(canvas, frame);
  draw_magician_effects(canvas, frame);
  draw_proscenium(canvas);
  draw_footlights(canvas, state.memory.now_ms);
  draw_house(state, canvas, show);
}
