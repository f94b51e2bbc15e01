// The cellar under the stage: canvas rows 264 to 539 of every frame but the credits.
#pragma once

#include "render/canvas/canvas.h"

struct RenderState;
struct Show;
struct GestureState;

// Paints rows 264..539: the room, lamps, shelves, stations, sabotage panel and
// trick card. So far it paints the dark room only.
void draw_cellar(const RenderState& state, Canvas& canvas, const Show& show,
                 const GestureState& gesture);
