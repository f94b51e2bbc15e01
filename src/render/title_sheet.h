// The playbill of the Title phase with its menu, and the credits sheet.
#pragma once

#include <cstdint>

#include "render/canvas/canvas.h"

struct RenderState;
struct MenuState;
struct GestureState;
struct FontSet;

// The Title overlay. Not built yet: for now it draws nothing.
void draw_title_sheet(const RenderState& state, Canvas& canvas, const MenuState& menu,
                      const GestureState& gesture);

// The whole frame while the credits are open. So far only its lamp-lit ground.
void draw_credits_sheet(const RenderState& state, Canvas& canvas, const MenuState& menu,
                        const GestureState& gesture);

// The theatre line, the title and the premise; drawn when `canvas` is given,
// only measured when it is null. Returns the y below the premise plus 4.
int32_t title_words(const FontSet& fonts, Canvas* canvas);
