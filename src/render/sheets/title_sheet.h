// The playbill of the Title phase with its menu, and the credits sheet.
#pragma once

#include <cstdint>
#include <string_view>

#include "render/canvas/canvas.h"

struct RenderState;
struct MenuState;
struct GestureState;
struct FontSet;

constexpr std::string_view GAME_TITLE = "Gantrybell";
// Under the title and on the credits: who put up the lights, and the event the
// game was got up for. One line each of the Text face at 440 pixels.
constexpr std::string_view SPONSOR_CREDIT =
    "Limelight by kind favour of the Hoxton Gas Light Company.";
constexpr std::string_view EVENT_CREDIT =
    "Got up for the Limelight Game Week: limelight-week.example";

// The title's playbill: paper painted over everything under it.
constexpr Rect TITLE_PAPER = {180, 30, 600, 412};

// The Title overlay: the darkened frame, the playbill with its words, the four
// menu lines (the one under the pointer on a brighter band), the status line
// and the event credit along the bottom. Wraps its words once (state.sheets).
void draw_title_sheet(RenderState& state, Canvas& canvas, const MenuState& menu,
                      const GestureState& gesture);

// The whole frame while the credits are open: the lamp-lit dark, the panel of
// credits (with the font licence line when a licence file was found) and its
// Back button. Wraps its lines once (state.sheets).
void draw_credits_sheet(RenderState& state, Canvas& canvas, const MenuState& menu,
                        const GestureState& gesture);

// The theatre line, the title and the premise; drawn when `canvas` is given,
// only measured when it is null. Returns the y below the premise plus 4.
int32_t title_words(const FontSet& fonts, Canvas* canvas);

// The credits' words: the heading, the game, the promises line, the sponsor,
// the event and, with `licence_notice`, the font licence line. Drawn when
// `canvas` is given, only measured when it is null. Returns the y below the
// last line.
int32_t credits_words(const FontSet& fonts, Canvas* canvas, bool licence_notice);
