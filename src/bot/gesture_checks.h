// Scripted proof that the hold gestures follow the hand and that sabotage needs a held press.
#pragma once

#include <optional>
#include <string>

#include "sim/show.h"

// Drives read_pointer with scripted frames against `show` (in the Rig phase; it is
// only read) and returns nullopt when every check passes, else the first failing
// check's message. Uses the calling thread's GestureState as it stands, frame time
// included, so run it on a thread whose hand is fresh.
std::optional<std::string> run_gesture_checks(Show& show);
