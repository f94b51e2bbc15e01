// Small helpers that put a show where a test wants it, through its own actions.
#pragma once

#include <algorithm>
#include <cstdint>
#include <vector>

#include "sim/show.h"

inline constexpr uint64_t TEST_SEED = 1887;

inline size_t count_kind(const std::vector<uint32_t>& events, EventKind kind) {
  return size_t(std::count_if(events.begin(), events.end(),
                              [kind](uint32_t w) { return event_kind(w) == kind; }));
}

inline std::vector<EventKind> kinds_of(const std::vector<uint32_t>& events) {
  std::vector<EventKind> kinds;
  for (uint32_t w : events) kinds.push_back(event_kind(w));
  return kinds;
}

// A fresh week in Rig on the first trick of night 1 (hat-tenant), events flushed.
inline Show show_in_rig(uint64_t seed = TEST_SEED, const SaveData& progress = {}) {
  Show show = new_show(seed, progress);
  apply(show, BotAction::start());
  apply(show, BotAction::next());  // NightCard -> Announce
  apply(show, BotAction::next());  // Announce -> Rig
  tick(show, 0);
  return show;
}

// Takes `prop` from the first shelf slot holding it.
inline void pick(Show& show, uint8_t prop) {
  const auto slot = std::find(show.shelf.begin(), show.shelf.end(), prop) - show.shelf.begin();
  apply(show, BotAction::pick_slot(uint8_t(slot)));
}

// Does the current step the way it asks to be done, holding for the whole hold.
inline std::vector<uint32_t> do_current_step(Show& show) {
  const Step step = show.steps[show.step_index];
  if (step.needs_prop) pick(show, step.prop);
  if (step.hold_ms == 0) {
    apply(show, BotAction::use_station(step.station));
    return tick(show, 0);
  }
  apply(show, BotAction::hold_station(step.station, true));
  return tick(show, step.hold_ms);
}
