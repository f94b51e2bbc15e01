// The overlays compose_frame draws itself: the guidance hint and the prop in
// hand while rigging, and the night card.
#pragma once

#include "render/canvas/canvas.h"

struct RenderState;
struct Show;
struct GestureState;

// A dark label naming what to do next for the first unfinished step, while
// the night shows props and the player has not yet learned that gesture.
void draw_guidance_hint(const RenderState& state, Canvas& canvas, const Show& show);

// The held prop beside the pointer, and its name for a moment after picking it.
void draw_prop_in_hand(const RenderState& state, Canvas& canvas, const Show& show,
                       const GestureState& gesture);

// The paper card over the stage naming the night, its title and introduction.
// Rewraps its texts only when they change (kept in state.sheets).
void draw_night_card(RenderState& state, Canvas& canvas, const Show& show);
// The night card's paper for this show (its texts wrapped and kept as drawing does).
Rect night_card_rect(RenderState& state, const Show& show);
