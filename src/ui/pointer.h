// Turns one frame of pointer input into show actions and runs the gestures.
#pragma once

#include <optional>

#include "sim/show.h"
#include "ui/actions.h"
#include "ui/gesture_state.h"

// One frame of pointer input, handed in by the frame loop or a script.
struct InputFrame {
  float x = 0.0f;  // canvas pixels, clamped by the shell to 0..959 and 0..539
  float y = 0.0f;
  bool left = false;    // left button held
  bool right = false;   // right button held
  bool escape = false;  // Escape pressed this frame
};

// Reads the frame into this thread's GestureState and appends the frame's actions to
// `out`, in order. From the show it reads only phase, sabotage_offered, shelf,
// step_view (with step_count) and holding.
void read_pointer(const InputFrame& input, const Show& show, ActionList& out);

// Focus loss: lets go of a held station and ignores the left button until it is
// released. The frame loop puts the returned action first in the frame's list.
std::optional<BotAction> drop_gestures();
