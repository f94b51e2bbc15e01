// The overlays that close a night (the tally card) and a week (the ending sheet).
#pragma once

#include <array>
#include <cstdint>
#include <string_view>

#include "render/canvas/canvas.h"
#include "render/widgets.h"
#include "sim/lines.h"
#include "sim/types.h"

// The card's grade names in column order and its row labels (the self-test
// measures them against their columns and rows).
constexpr std::array<std::string_view, GRADE_COUNT> GRADE_COLUMN_NAMES = {
    "Perfect", "Good", "Shaky", "Botched", "Accidents"};
constexpr std::string_view SABOTAGES_LABEL = "Sabotages";
constexpr std::string_view STANDING_LABEL = "Fennick's standing";
constexpr std::string_view LEGEND_LABEL = "The cellar's legend";
constexpr std::string_view TAKINGS_LABEL = "Takings";

struct RenderState;
struct Show;
struct GestureState;
struct FontSet;

// The night-end card: paper painted over everything under it.
constexpr Rect NIGHT_END_CARD = {250, 30, 460, 330};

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
// The same for the show's ending, from the sentences the state keeps wrapped
// (nothing is allocated once they are); empty while the show has no ending.
Rect ending_sheet_rect(RenderState& state, const Show& show);
