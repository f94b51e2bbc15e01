// The per-station amounts of a frame: the fading of a finished step and the hands' hold.
#include "render/station_amounts.h"

#include <algorithm>
#include <cmath>
#include <optional>

#include "render/event_memory.h"
#include "sim/show.h"
#include "ui/gesture_state.h"

// The cube keeps the effect near full early and drops it late: 900 ms into 1800 gives r = 0.5 and
// an amount of 0.875.
float station_decay(const EventMemory& memory, uint8_t station) {
  if (station >= STATION_COUNT) return 0.0f;
  const std::optional<uint64_t> t = age_since(memory.now_ms, memory.station_used_at[station]);
  // The check uses >=, so the fade reaches 0 at exactly STATION_DECAY_MS, and r below stays in [0,
  // 1).
  if (!t.has_value() || *t >= STATION_DECAY_MS) return 0.0f;
  const float r = float(*t) / float(STATION_DECAY_MS);
  return 1.0f - r * r * r;
}

float station_held(const Show& show, const GestureState& gesture, uint8_t station) {
  if (show.phase != Phase::Rig || station >= STATION_COUNT) return 0.0f;
  const bool pressed = gesture.station_pressed[station];
  const bool active = gesture.active_station == station;
  const Station s = Station(station);
  // The bellows and the cage ignore the gesture's value: pressed shows them in full, active alone
  // shows a faint 0.3.
  if (s == Station::Bellows || s == Station::Cage) {
    if (pressed) return 1.0f;
    return active ? 0.3f : 0.0f;
  }
  // Taking the magnitude lets a negative gesture value open a station as far as a positive one.
  return pressed || active ? std::fabs(gesture.station_value[station]) : 0.0f;
}

float station_amount(const EventMemory& memory, const Show& show, const GestureState& gesture,
                     uint8_t station) {
  // The larger of the two keeps a step's fade going after the hands let go, and never shows less
  // than a live hold.
  return std::max(station_held(show, gesture, station), station_decay(memory, station));
}
