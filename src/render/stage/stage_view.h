// The stage as the house sees it: canvas rows 0 to 235 of every frame but the credits.
#pragma once

#include "render/canvas/canvas.h"

struct RenderState;
struct Show;
struct GestureState;

// Paints rows 0..235: scenery, stations' effects, the magician, the house, the
// bill board and speech. Takes the state mutably because the surfacing caption
// may change sides once and the speech keeps its wrapped lines there.
void draw_stage_view(RenderState& state, Canvas& canvas, const Show& show,
                     const GestureState& gesture);
