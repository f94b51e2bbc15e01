// Small pieces the cellar's room, machines, trick card and guidance hint share.
#pragma once

#include <cstdint>
#include <span>

#include "render/canvas/canvas.h"

struct RenderState;
struct Show;
struct StepView;

// The records of step_view that belong to the current trick.
std::span<const StepView> steps_in_use(const Show& show);

// The first of them not yet done, or nullptr when every step is done.
const StepView* first_pending_step(const Show& show);

// The player holds this prop.
bool in_hand(const Show& show, uint8_t prop);

// The step the player should be reminded of: the first pending one, when the
// night shows props, and it needs no prop or its prop is already in hand.
bool pending_step_is_ready(const Show& show);

// The frame time the cellar's motions (flicker, pulses, bobs, shakes) follow.
float cellar_clock(const RenderState& state);
