// The playbill of the Title phase with its menu, and the credits sheet.
#pragma once

#include "render/canvas/canvas.h"

struct RenderState;
struct MenuState;
struct GestureState;

// The Title overlay. Not built yet: for now it draws nothing.
void draw_title_sheet(const RenderState& state, Canvas& canvas, const MenuState& menu,
                      const GestureState& gesture);

// The whole frame while the credits are open. So far only its lamp-lit ground.
void draw_credits_sheet(const RenderState& state, Canvas& canvas, const MenuState& menu,
                        const GestureState& gesture);
