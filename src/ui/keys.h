// The keyboard's share of a frame's actions.
#pragma once

#include "sim/show.h"
#include "ui/actions.h"

// Keys pressed this frame (first refresh in which each is seen down).
struct KeyFrame {
  bool space = false;
  bool enter = false;
  bool escape = false;  // cancels inside read_pointer (InputFrame::escape); no key action
  bool digit1 = false;
  bool digit2 = false;
  bool digit3 = false;
};

// True when any of the keys the game reads was pressed this frame.
bool any_key(const KeyFrame& keys);

// Appends the key actions for the phase: Space or Enter (once, even together) is
// Start on the title and Next elsewhere; in Rig the digits 1, 2 and 3 play the
// sabotages DropFalseBottom, ShowWires and WrongVolunteer.
void key_actions(const KeyFrame& keys, Phase phase, ActionList& out);
