// The rehearsal: a bot week, or scripted play that acts on every pass without
// waiting and stops at the screen that was asked for.
#include "bot/rehearsal.h"

#include <array>
#include <utility>
#include <vector>

#include "bot/bots.h"
#include "sim/invariants.h"

namespace {

constexpr std::array<std::pair<std::string_view, BotPersona>, 4> BOT_MODES = {{
    {"perfect", BotPersona::Perfect},
    {"sloppy", BotPersona::Sloppy},
    {"idle", BotPersona::Idle},
    {"saboteur", BotPersona::Saboteur},
}};

void rig_pass(Show& show, const ShowSnapshot& s, bool with_sabotage) {
  if (with_sabotage && s.step_count > 0 && s.step_view[0].done) {
    for (uint8_t kind = 0; kind < SABOTAGE_COUNT; ++kind) {
      if (s.sabotage_offered[kind]) {
        apply(show, BotAction::sabotage(kind));
        break;
      }
    }
  }
  uint8_t current = 0;
  while (current < s.step_count && s.step_view[current].done) ++current;
  if (current >= s.step_count) return;
  const StepView& step = s.step_view[current];
  if (step.needs_prop && !(s.holding && s.held_prop == step.prop)) {
    for (uint8_t slot = 0; slot < SHELF_SLOTS; ++slot) {
      if (s.shelf[slot] == step.prop) {
        apply(show, BotAction::pick_slot(slot));
        break;
      }
    }
  }
  if (step.hold_ms == 0) {
    apply(show, BotAction::use_station(step.station));
  } else {
    apply(show, BotAction::hold_station(step.station, true));
  }
}

// Scripted play: to the first NightEnd when `to_night_end`, otherwise with
// sabotage until a Between with the legend at REHEARSAL_LEGEND or more.
void scripted_play(Show& show, bool to_night_end) {
  std::vector<uint32_t> events;
  for (uint32_t pass = 0; pass < REHEARSAL_PASS_BUDGET; ++pass) {
    const ShowSnapshot s = take_snapshot(show);
    if (!to_night_end && s.phase == Phase::Between && s.legend >= REHEARSAL_LEGEND) return;
    if (to_night_end && s.phase == Phase::NightEnd) return;
    switch (s.phase) {
      case Phase::Title:
        apply(show, BotAction::start());
        break;
      case Phase::NightEnd:
        apply(show, BotAction::next());
        break;
      case Phase::Rig:
        rig_pass(show, s, !to_night_end);
        break;
      default:
        break;
    }
    tick_into(show, BOT_STEP_MS, events);
  }
}

}  // namespace

void rehearse(Show& show, std::string_view mode) {
  for (const auto& [word, persona] : BOT_MODES) {
    if (mode == word) {
      run_bot(show, persona);
      return;
    }
  }
  scripted_play(show, mode == "nightend");
}
