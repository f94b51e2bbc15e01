// The cellar under the stage: canvas rows 264 to 539 of every frame but the credits.
#pragma once

#include "render/canvas/canvas.h"

struct RenderState;
struct Show;
struct GestureState;

// Paints rows 264..539 in one pass: the brick room, the two lamps whose light
// follows the cellar's legend, the shelves with their twelve slots (hover and
// guidance highlights and the hovered prop's name only in Rig), then the
// stations, the sabotage panel and the trick card or pinned note. The lamps'
// light and the top beam reach a few rows up over the strip above.
void draw_cellar(RenderState& state, Canvas& canvas, const Show& show,
                 const GestureState& gesture);

// The six machines in station order, moving with the hands' gesture values,
// with their shake after a wrong action, target glows, arrows and hold dials.
void draw_stations(RenderState& state, Canvas& canvas, const Show& show,
                   const GestureState& gesture);

// The lever, wheel and chute at the right edge: lit while offered, ticked once
// used tonight, the hold ring while pressed, asleep (darkened) outside Rig; in
// Rig the labels of those still on offer.
void draw_sabotage_panel(RenderState& state, Canvas& canvas, const Show& show,
                         const GestureState& gesture);

// The trick's recipe: the card of its steps in Announce and Result, the pinned
// note naming the next station (when the night's hints allow) in Rig.
void draw_trick_card(RenderState& state, Canvas& canvas, const Show& show,
                     const GestureState& gesture);
