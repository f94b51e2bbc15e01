// read_pointer and focus loss: cancel, window edge, button edges, clicks by phase.
#include "ui/pointer.h"

#include <algorithm>

#include "ui/hold_gestures.h"
#include "ui/hotspots.h"

namespace {

constexpr float LAST_X = 959.0f;
constexpr float LAST_Y = 539.0f;

bool on_window_edge(float x, float y) {
  return x <= 0.0f || x >= LAST_X || y <= 0.0f || y >= LAST_Y;
}

// The shell clamps the pointer already; a script's NaN would otherwise poison the
// station values for good, so it is put on the edge instead.
float onto_canvas(float v, float last) {
  return v >= 0.0f ? std::min(v, last) : 0.0f;
}

// A click in the Rig phase: an offered sabotage, then the shelf, then a station.
void click_in_rig(GestureState& g, const Show& show, float x, float y, ActionList& out) {
  for (uint8_t k = 0; k < SABOTAGE_COUNT; ++k) {
    // A sabotage not on offer is no hotspot at all; the click looks further.
    if (show.sabotage_offered[k] && contains(SABOTAGE_HOTSPOTS[k], x, y)) {
      start_sabotage_hold(g, k);
      return;
    }
  }
  if (const auto slot = shelf_slot_at(x, y)) {
    // An empty slot swallows the click: no station sits under the shelf.
    if (*slot < show.shelf.size() && show.shelf[*slot] != NONE_U8) {
      out.push(BotAction::pick_slot(*slot));
      start_shelf_drag(g);
    }
    return;
  }
  if (const auto station = station_at(x, y)) start_station_gesture(g, *station, x, y);
}

void click(GestureState& g, const Show& show, float x, float y, ActionList& out) {
  switch (show.phase) {
    case Phase::Title:
      if (contains(TITLE_START_LINE, x, y)) out.push(BotAction::start());
      break;
    case Phase::NightCard:
      out.push(BotAction::next());
      break;
    case Phase::NightEnd:
      if (contains(NIGHT_END_NEXT_BUTTON, x, y)) out.push(BotAction::next());
      break;
    case Phase::Ending:
      if (contains(ENDING_BUTTON, x, y)) out.push(BotAction::next());
      break;
    case Phase::Rig:
      click_in_rig(g, show, x, y, out);
      break;
    case Phase::Announce:
    case Phase::Result:
    case Phase::Between:
      break;
  }
}

}  // namespace

GestureState& gesture_state() {
  thread_local GestureState state;
  return state;
}

void reset_gesture_state() {
  gesture_state() = GestureState{};
}

void set_frame_time(float seconds) {
  // Anything that is not a non-negative number (NaN included) counts as no time.
  if (!(seconds >= 0.0f)) seconds = 0.0f;
  GestureState& g = gesture_state();
  g.frame_dt = std::clamp(seconds, MIN_FRAME_DT, MAX_FRAME_DT);
  g.frame_dt_raw = seconds;
}

void read_pointer(const InputFrame& frame, const Show& show, ActionList& out) {
  InputFrame input = frame;
  input.x = onto_canvas(frame.x, LAST_X);
  input.y = onto_canvas(frame.y, LAST_Y);
  GestureState& g = gesture_state();
  // Movement is measured against the previous frame's pointer, so keep it before
  // this frame's is stored.
  const float previous_x = g.pointer_x;
  const float previous_y = g.pointer_y;

  // Cancel: Escape, or the right button going down (once, however long it is held).
  const bool cancel = input.escape || (input.right && !g.right_was_down);
  g.right_was_down = input.right;
  if (cancel) {
    release_gesture(g, out);
    out.push(BotAction::drop_held());
    g.blocked = input.left;
  }

  // A pointer on the edge has left the window: whatever it was doing ends.
  if (on_window_edge(input.x, input.y) && g.mode != GestureMode::None) {
    release_gesture(g, out);
    g.blocked = input.left;
  }

  // Button edges. A blocked button reads as up until it is physically let go.
  bool down = input.left;
  if (g.blocked) {
    if (!input.left) {
      g.blocked = false;
      g.was_down = false;
    }
    down = false;
  }
  const bool clicked = down && !g.was_down;
  g.pointer_x = input.x;
  g.pointer_y = input.y;
  g.down = down;
  g.clicked = clicked;
  g.click_x = input.x;
  g.click_y = input.y;
  g.was_down = down;

  if (show.phase != Phase::Rig && g.mode != GestureMode::None) release_gesture(g, out);

  if (clicked) click(g, show, input.x, input.y, out);

  PointerStep step;
  step.x = input.x;
  step.y = input.y;
  step.down = down;
  if (!clicked) {
    step.dx = std::clamp(input.x - previous_x, -MAX_FRAME_MOVE, MAX_FRAME_MOVE);
    step.dy = std::clamp(input.y - previous_y, -MAX_FRAME_MOVE, MAX_FRAME_MOVE);
  }
  switch (g.mode) {
    case GestureMode::Station:
      advance_station_gesture(g, step, show, out);
      break;
    case GestureMode::ShelfDrag:
      advance_shelf_drag(g, step, out);
      break;
    case GestureMode::SabotageHold:
      advance_sabotage_hold(g, step, out);
      break;
    case GestureMode::None:
      break;
  }

  decay_idle_stations(g);
}

std::optional<BotAction> drop_gestures() {
  GestureState& g = gesture_state();
  ActionList released;
  release_gesture(g, released);
  // The button may still be down from before the switch; it must be let go first.
  g.blocked = true;
  if (released.empty()) return std::nullopt;
  return released[0];
}
