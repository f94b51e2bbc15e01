// The overlays that close a night (the tally card) and a week (the ending sheet).
#pragma once

#include "render/canvas/canvas.h"

struct RenderState;
struct Show;
struct GestureState;

// The NightEnd overlay with its button. Not built yet: for now it draws nothing.
void draw_night_end(const RenderState& state, Canvas& canvas, const Show& show,
                    const GestureState& gesture);

// The Ending overlay with its button. Not built yet: for now it draws nothing.
void draw_ending(const RenderState& state, Canvas& canvas, const Show& show,
                 const GestureState& gesture);
