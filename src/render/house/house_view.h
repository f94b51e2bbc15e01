// The people of the stage view: the two theatre boxes and their spectators, the
// bill board, thrown cabbages, the surfacing prop's flight and the crowd's
// caption bubbles. Drawn last in the stage, over scenery, magician and curtains.
#pragma once

#include <cstdint>
#include <string_view>

#include "render/canvas/canvas.h"
#include "render/widgets.h"

struct RenderState;
struct Show;
struct FontSet;

// Boxes and spectators, bill board, cabbages, prop flight, caption bubbles, in
// that order. May flip the surfacing caption's side once (kept in the memory).
void draw_house(RenderState& state, Canvas& canvas, const Show& show);

// Seats 0..5 are the left box, 6..11 the right; each box has an upper and a lower tier.
int32_t seat_x(uint8_t seat);
bool seat_upper_tier(uint8_t seat);
// The y of a spectator's head at rest: 80 in the upper tier, 184 in the lower.
int32_t seat_head_y(uint8_t seat);

// Where a caption bubble over `seat` stands when its text is wrapped in the Text
// face at 144 px and it has risen `rise` pixels: the panel's rectangle (without
// the tail), its line count and its widest line. Shared by the drawing and by
// the self-test's text-fit check.
struct BubbleBox {
  Rect rect;
  uint32_t lines = 0;
  int32_t widest = 0;
};
BubbleBox caption_bubble_box(const FontSet& fonts, std::string_view text, uint8_t seat,
                             int32_t rise);
