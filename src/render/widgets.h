// Small drawing pieces shared by the overlays: the framed sheet and button, the tooltip.
#pragma once

#include <cstdint>
#include <string_view>

#include "render/canvas/canvas.h"

struct KeptLayers;
struct RenderState;
struct GestureState;

// A paper sheet (the cards, the title's playbill, the credits) with its red
// frame: a line 2 pixels wide 8 pixels in, and a thin one 12 pixels in.
void draw_framed_paper(Canvas& canvas, Rect rect);

// `area` darkened with ink at `alpha` except under the sheet inside it, which
// the caller paints over next: the same pixels as darkening all of the area,
// in fewer writes. Keyed by its rectangles: while they hold it changes no
// pixel by itself.
void darken_around(KeptLayers& kept, Canvas& canvas, Rect area, Rect sheet, float alpha);

// Whether the pointer lies inside [x, x + w) x [y, y + h), as a button under it does.
bool pointer_inside(const GestureState& gesture, Rect rect);

// A paper button with a red inner frame and a centred Text-face label; its
// paper brightens while the pointer lies inside [x, x + w) x [y, y + h).
void draw_button(const RenderState& state, Canvas& canvas, const GestureState& gesture, Rect rect,
                 std::string_view label);

// A small paper box with one line of text, above the anchor point and kept
// inside the canvas's width.
void draw_tooltip(const RenderState& state, Canvas& canvas, std::string_view text, int32_t anchor_x,
                  int32_t anchor_y);
