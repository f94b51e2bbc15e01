// One whole frame: the layers of every phase in their fixed order.
#pragma once

#include <cstdint>
#include <span>

#include "render/canvas/canvas.h"

struct RenderState;
struct Show;
struct MenuState;
struct GestureState;

// Paints every pixel of the 960 x 540 canvas for this frame. First lets the
// event memory absorb the frame's cues (the words tick() returned, in order;
// empty on quiet frames); then, unless the credits sheet replaces everything,
// the stage, the floor with its trapdoor holes, the patience fuse, the cellar
// and the phase's overlay. Reads the show, menu and gesture state and never
// changes them. Called once per frame by the frame loop after the show stepped.
void compose_frame(RenderState& state, Canvas& canvas, const Show& show, const MenuState& menu,
                   const GestureState& gesture, uint64_t now_ms, std::span<const uint32_t> cues);

// The end of the unburnt fuse (x of its flame) for a phase and patience fraction.
int32_t fuse_end_x(const Show& show);
