// Title menu and credits rules, run by the frame loop after the pointer is read.
#include "ui/menu.h"

#include "ui/hotspots.h"

MenuOutcome title_menu(MenuState& menu, Phase phase, bool escape_pressed,
                       const GestureState& gesture) {
  MenuOutcome outcome;
  const bool clicked = gesture.clicked;
  const float x = gesture.click_x;
  const float y = gesture.click_y;

  if (menu.credits_open) {
    // The sheet covers the title: nothing reaches the show while it is up.
    if (escape_pressed || (clicked && contains(CREDITS_BACK_BUTTON, x, y))) {
      menu.credits_open = false;
    }
    outcome.discard_actions = true;
    return outcome;
  }
  if (phase != Phase::Title) return outcome;

  if (escape_pressed) {
    outcome.quit = true;
    outcome.discard_actions = true;
    return outcome;
  }
  if (!clicked) return outcome;
  if (contains(TITLE_CREDITS_LINE, x, y)) {
    menu.credits_open = true;
  } else if (contains(TITLE_VOLUME_LINE, x, y)) {
    outcome.next_volume = true;
  } else if (contains(TITLE_FORGET_LINE, x, y)) {
    outcome.forget_progress = true;
  }
  return outcome;
}

const char* volume_word(uint8_t level, bool muted) {
  static const char* const WORDS[3] = {"loud", "soft", "off"};
  return muted ? "off" : WORDS[level % 3];
}
