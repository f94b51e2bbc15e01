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

// The NightEnd overlay: the darkened frame, the paper card with the night's
// tally and rumour, and its button. Rewraps the card's heading and rumour
// only when they change (kept in state.sheets).
void draw_night_end(RenderState& state, Canvas& canvas, const Show& show,
                    const GestureState& gesture);

// The Ending overlay: the ending's scene on the stage, the sheet telling it
// with the week's takings, and its button. Draws nothing while the show has
// no ending. Rewraps the sheet's sentences only when the ending changes.
void draw_ending(RenderState& state, Canvas& canvas, const Show& show, const GestureState& gesture);

// The night-end card's words (heading, grade columns, rows, rumour) for a tally;
// drawn when `canvas` is given, only measured when it is null. Returns the y
// just below the rumour either way.
int32_t night_end_card(const FontSet& fonts, Canvas* canvas, const NightTally& tally,
                       float standing, float legend, uint64_t takings_tonight,
                       uint64_t takings_week);

// The ending sheet's rectangle for an ending (used by drawing and the self-test):
// as tall as its three sentences need, its foot always at y 470.
Rect ending_sheet_rect(const FontSet& fonts, Ending ending);
