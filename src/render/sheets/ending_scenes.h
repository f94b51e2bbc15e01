// What the stage shows under the ending sheet: confetti and the magician's bow,
// cabbages, or the theatre shut behind its curtain.
#pragma once

#include <cstdint>

#include "render/canvas/canvas.h"
#include "sim/types.h"

struct FontSet;

// Drawn over the stage view; moves with the frame time now_ms.
void draw_ending_scene(Canvas& canvas, const FontSet& fonts, Ending ending, uint64_t now_ms);
