// Key rules: Space/Enter advance the show, the digits sabotage while rigging.
#include "ui/keys.h"

// Escape counts here, although key_actions gives it no action.
bool any_key(const KeyFrame& keys) {
  return keys.space || keys.enter || keys.escape || keys.digit1 || keys.digit2 || keys.digit3;
}

void key_actions(const KeyFrame& keys, Phase phase, ActionList& out) {
  if (keys.space || keys.enter) {
    out.push(phase == Phase::Title ? BotAction::start() : BotAction::next());
  }
  if (phase != Phase::Rig) return;
  // Index k is sabotage kind k; digits pressed together push one sabotage each, in kind order,
  // after any Start or Next.
  const bool digits[SABOTAGE_COUNT] = {keys.digit1, keys.digit2, keys.digit3};
  for (uint8_t k = 0; k < SABOTAGE_COUNT; ++k) {
    if (digits[k]) out.push(BotAction::sabotage(k));
  }
}
