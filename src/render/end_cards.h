// The overlays that close a night (the tally card) and a week (the ending sheet).
#pragma once

#include <cstdint>

#include "render/canvas/canvas.h"
#include "render/widgets.h"
#include "sim/lines.h"
#include "sim/types.h"

struct RenderState;
struct Show;
struct GestureState;
struct FontSet;

// The NightEnd overlay with its button. Not built yet: for now it draws nothing.
void draw_night_end(const RenderState& state, Canvas& canvas, const Show& show,
                    const GestureState& gesture);

// The Ending overlay with its button. Not built yet: for now it draws nothing.
void draw_ending(const RenderState& state, Canvas& canvas, const Show& show,
                 const GestureState& gesture);

// The night-end card's words (heading, grade columns, rows, rumour) for a tally;
// drawn when `canvas` is given, only measured when it is null. Returns the y
// just below the rumour either way.
int32_t night_end_card(const FontSet& fonts, Canvas* canvas, const NightTally& tally,
                       float standing, float legend, uint64_t takings_tonight,
                       uint64_t takings_week);

// The ending sheet's rectangle for an ending (used by drawing and the self-test).
Rect ending_sheet_rect(const FontSet& fonts, Ending ending);
