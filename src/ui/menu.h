// The title menu and the credits sheet: the shell's MenuState and the rules that change it.
#pragma once

#include <cstdint>
#include <string>

#include "sim/types.h"
#include "ui/gesture_state.h"

// Title-screen state, owned by the frame loop and drawn over the title.
struct MenuState {
  // Empty, "Progress forgotten.", "The save could not be deleted." or
  // "This week could not be saved."; cleared whenever a Start action is applied.
  std::string status_message;
  uint32_t weeks_worked = 0;         // weeks_played of the current progress record
  std::string volume_word = "loud";  // "loud", "soft" or "off" (always "off" when muted)
  bool credits_open = false;
};

// What the shell must do after the menu rules ran for a frame. Opening and closing
// the credits is done on the MenuState directly.
struct MenuOutcome {
  bool quit = false;             // Escape on the title: end the loop now
  bool next_volume = false;      // the Volume line: move to the next music level
  bool forget_progress = false;  // the Forget line: delete the save, fresh show
  bool discard_actions = false;  // drop this frame's actions (credits open, or quitting)
};

// Runs after read_pointer, on the click it recorded in `gesture` and this frame's
// Escape. Decides on the credits as they were at the start of the frame, so the
// Escape or click that closes them does nothing else.
MenuOutcome title_menu(MenuState& menu, Phase phase, bool escape_pressed,
                       const GestureState& gesture);

// The word the menu shows for a music level (0 loud, 1 soft, 2 off).
const char* volume_word(uint8_t level, bool muted);
