// Hold gestures: a station holds only while the hand keeps doing its motion.
//
// Time constants are per sixtieth of a second and raised to 60 * dt, and movement is
// clamped per frame by the caller, so the feel does not change with the frame rate.
// The let-go timer runs on wall-clock time (frame_dt_raw) so a stalled frame cannot
// stretch a hold.
#include "ui/hold_gestures.h"

#include <algorithm>
#include <cmath>

#include "ui/hotspots.h"

namespace {

constexpr float STILL_MOVEMENT = 0.5f;     // pixels along the axis that count as no movement
constexpr float STILL_LET_GO = 0.25f;      // seconds of stillness that end any hold
constexpr float MOTION_TO_ENGAGE = 6.0f;   // recent movement needed to start a hold
constexpr float MOTION_DECAY = 0.9f;       // per sixtieth of a second
constexpr float SPEED_SMOOTHING = 4.0f;    // per second
constexpr float CLICK_TRAVEL = 8.0f;       // a press that moved less is a plain click
constexpr float DRAG_TRAVEL = 12.0f;       // a shelf drag must travel further to use a station
constexpr float IDLE_VALUE_DECAY = 0.82f;  // per sixtieth of a second
constexpr float IDLE_SPEED_DECAY = 0.85f;
constexpr float IDLE_VALUE_FLOOR = 0.01f;

// Thresholds of the held test: to start a hold, and to keep one going.
struct HoldThresholds {
  bool by_speed;  // bellows and cage hold on speed, the rest on value
  float engage;
  float keep;
};

HoldThresholds thresholds(Station station) {
  switch (station) {
    case Station::Bellows:
      return {true, 1.6f, 0.8f};
    case Station::Cage:
      return {true, 4.0f, 2.0f};
    case Station::Trolley:
      return {false, 0.65f, 0.5f};
    case Station::Ropes:
    case Station::TrapdoorLeft:
    case Station::TrapdoorRight:
      break;
  }
  return {false, 0.75f, 0.6f};
}

bool vertical_axis(Station station) {
  return station == Station::Ropes || station == Station::Bellows;
}

void clear_gesture(GestureState& g) {
  g.mode = GestureMode::None;
  g.station_pressed.fill(false);
  g.active_station = NONE_U8;
  g.hint_station = NONE_U8;
  g.progress_shown = false;
}

// A prop in hand would spoil a bare-handed step at this station: the hand drops it
// before the hold engages.
bool needs_free_hand(const Show& show, uint8_t station) {
  if (!show.holding) return false;
  const uint8_t count = std::min<uint8_t>(show.step_count, MAX_STEPS);
  for (uint8_t i = 0; i < count; ++i) {
    const StepView& step = show.step_view[i];
    if (step.done) continue;
    return step.station == station && !step.needs_prop;
  }
  return false;
}

// The station's value for the pointer at (x, y) with movement (dx, dy), before the
// cap at 1: the ropes from the press point, the trapdoors and trolley on from their
// value at the press, the bellows and cage accumulating movement.
float station_motion_value(const GestureState& g, Station station, float x, float y, float dx,
                           float dy) {
  const uint8_t s = uint8_t(station);
  switch (station) {
    case Station::Ropes:
      return std::max(0.0f, (y - g.start_y) / 110.0f);
    case Station::TrapdoorLeft:
    case Station::TrapdoorRight:
      return std::max(0.0f, (x - g.start_x) / 70.0f + g.start_value);
    case Station::Bellows:
      return std::max(-1.0f, g.station_value[s] + dy / 34.0f);
    case Station::Cage:
      return std::max(-1.0f, g.station_value[s] + dx / 22.0f);
    case Station::Trolley:
      return std::max(0.0f, (x - g.start_x) / 200.0f + g.start_value);
  }
  return 0.0f;
}

// Whether the station's motion holds: `already_held` picks the lower let-go threshold.
bool station_motion_holds(Station station, float value, float speed, bool already_held) {
  const HoldThresholds t = thresholds(station);
  const float measure = t.by_speed ? speed : value;
  return measure > (already_held ? t.keep : t.engage);
}

}  // namespace

void start_station_gesture(GestureState& g, Station station, float x, float y) {
  const uint8_t s = uint8_t(station);
  g.mode = GestureMode::Station;
  g.gesture_station = s;
  g.ever_held = false;
  g.start_x = x;
  g.start_y = y;
  g.start_value = g.station_value[s];
  g.station_speed[s] = 0.0f;
  g.travel = 0.0f;
  g.motion = 0.0f;
  g.still_time = 0.0f;
}

void advance_station_gesture(GestureState& g, const PointerStep& step, const Show& show,
                             ActionList& out) {
  const uint8_t s = g.gesture_station;
  const Station station = Station(s);
  const float dt = g.frame_dt;

  const float v_old = g.station_value[s];
  const float v =
      std::min(1.0f, station_motion_value(g, station, step.x, step.y, step.dx, step.dy));
  g.station_value[s] = v;
  g.station_speed[s] +=
      (1.0f - std::exp(-SPEED_SMOOTHING * dt)) * (std::fabs(v - v_old) / dt - g.station_speed[s]);

  const float m = vertical_axis(station) ? std::fabs(step.dy) : std::fabs(step.dx);
  g.motion = std::pow(MOTION_DECAY, 60.0f * dt) * g.motion + m;
  g.still_time = m < STILL_MOVEMENT ? g.still_time + g.frame_dt_raw : 0.0f;

  // A hold starts only while the hand moves; any hold ends after a quarter second
  // of stillness, whatever the frame rate.
  const bool was_held = g.station_pressed[s];
  bool held = false;
  if (g.still_time < STILL_LET_GO && (was_held || g.motion > MOTION_TO_ENGAGE)) {
    held = station_motion_holds(station, v, g.station_speed[s], was_held);
  }
  g.travel += std::fabs(step.dx) + std::fabs(step.dy);

  if (step.down && held != was_held) {
    if (held && needs_free_hand(show, s)) out.push(BotAction::drop_held());
    out.push(BotAction::hold_station(s, held));
    g.station_pressed[s] = held;
  }

  const bool had_held = g.ever_held;
  if (!had_held) g.ever_held = held;
  if (!step.down) {
    if (g.station_pressed[s]) {
      out.push(BotAction::hold_station(s, false));
      g.station_pressed[s] = false;
    } else if (!had_held && g.travel < CLICK_TRAVEL) {
      out.push(BotAction::use_station(s));
    }
    clear_gesture(g);
    return;
  }
  g.active_station = s;
  g.hint_station = held ? NONE_U8 : s;
  g.progress_item = g.hint_station;
  g.progress_shown = false;
}

void start_shelf_drag(GestureState& g) {
  g.mode = GestureMode::ShelfDrag;
  g.start_x = 0.0f;
  g.active_station = NONE_U8;
  g.hint_station = NONE_U8;
}

void advance_shelf_drag(GestureState& g, const PointerStep& step, ActionList& out) {
  g.start_x += std::fabs(step.dx) + std::fabs(step.dy);
  if (step.down) return;
  if (g.start_x > DRAG_TRAVEL) {
    if (const auto station = station_at(step.x, step.y)) {
      out.push(BotAction::use_station(uint8_t(*station)));
    }
  }
  clear_gesture(g);
}

void start_sabotage_hold(GestureState& g, uint8_t spot) {
  g.mode = GestureMode::SabotageHold;
  g.start_x = 0.0f;
  g.start_y = float(spot);
  g.active_station = NONE_U8;
  g.hint_station = NONE_U8;
}

void advance_sabotage_hold(GestureState& g, const PointerStep& step, ActionList& out) {
  const uint8_t spot = uint8_t(g.start_y);
  if (!step.down || !contains(SABOTAGE_HOTSPOTS[spot], step.x, step.y)) {
    clear_gesture(g);
    return;
  }
  g.start_x += g.frame_dt;
  if (g.start_x >= SABOTAGE_HOLD_SECONDS) {
    out.push(BotAction::sabotage(spot));
    clear_gesture(g);
    // The same press must not start anything else.
    g.blocked = true;
    return;
  }
  g.progress_shown = true;
  g.progress_item = spot;
  g.progress_value = g.start_x / SABOTAGE_HOLD_SECONDS;
}

void release_gesture(GestureState& g, ActionList& out) {
  if (g.mode == GestureMode::Station && g.station_pressed[g.gesture_station]) {
    out.push(BotAction::hold_station(g.gesture_station, false));
  }
  clear_gesture(g);
}

void decay_idle_stations(GestureState& g) {
  const float value_decay = std::pow(IDLE_VALUE_DECAY, 60.0f * g.frame_dt);
  const float speed_decay = std::pow(IDLE_SPEED_DECAY, 60.0f * g.frame_dt);
  const bool working = g.mode == GestureMode::Station;
  for (uint8_t s = 0; s < STATION_COUNT; ++s) {
    if (working && s == g.gesture_station) continue;
    g.station_value[s] *= value_decay;
    if (std::fabs(g.station_value[s]) < IDLE_VALUE_FLOOR) g.station_value[s] = 0.0f;
    g.station_speed[s] *= speed_decay;
  }
}
