// The stage view: scenery, the stations' effects and the magician, back to
// front, with the house drawn over the curtains and footlights.
#include "render/stage/stage_view.h"

#include "desk_gfx/pictures.h"
#include "render/house/house_view.h"
#include "render/render_state.h"
#include "render/stage/magician.h"
#include "render/stage/stage_parts.h"
#include "render/station_amounts.h"
#include "sim/show.h"

namespace {

// What the scenery behind the magician is drawn from: the pictures, the
// stations that show on stage, what rides on the lifts and trolley, the shade
// and the ghost, and the standing on the cabinet's gauge.
LayerKey scenery_key(const StageFrame& frame) {
  LayerKey key;
  key.add_pictures(frame.pictures);
  for (Station s : {Station::Ropes, Station::TrapdoorLeft, Station::TrapdoorRight,
                    Station::Trolley}) {
    key.add(frame.of(s));
    const StationDelivery& delivered = frame.memory.station_delivered[size_t(s)];
    key.add(delivered.shown).add(delivered.prop);
  }
  key.add(frame.show.holding).add(frame.show.held_prop);
  key.add(magician_in_cabinet(frame.show)).add(frame.show.standing).add(ghost_age(frame));
  return key;
}

}  // namespace

void draw_stage_view(RenderState& state, Canvas& canvas, const Show& show,
                     const GestureState& gesture) {
  StageFrame frame{state.pictures, state.memory, show};
  for (uint8_t s = 0; s < STATION_COUNT; ++s) {
    frame.amount[s] = station_amount(state.memory, show, gesture, s);
  }
  draw_kept(state.kept, KeptLayerId::StageScenery, canvas, scenery_key(frame), [&](Canvas& c) {
    draw_backdrop(c, state.pictures);
    draw_stage_floor(c, frame);
    draw_backcloth(c, frame);
    draw_lifts_and_trolley(c, frame);
    draw_shade_and_ghost(c, frame);
    draw_cabinet(c, frame);  // over the shade's lower part: only head and shoulders show
  });
  draw_magician(canvas, frame);
  draw_smoke(canvas, frame);
  draw_doves(canvas, frame);
  draw_magician_effects(canvas, frame);
  draw_kept(state.kept, KeptLayerId::Proscenium, canvas, LayerKey(),
            [](Canvas& c) { draw_proscenium(c); });
  draw_footlights(state.kept, canvas, state.memory.now_ms);
  draw_house(state, canvas, show);
}
