// The hold gestures of the Rig phase: station motions, shelf drags and sabotage holds.
//
// Called by read_pointer once per frame while a gesture is in progress; each rule
// works on the thread's GestureState handed in.
#pragma once

#include <cstdint>

#include "sim/show.h"
#include "ui/actions.h"
#include "ui/gesture_state.h"

// What the gestures see of this frame's pointer.
struct PointerStep {
  float x = 0.0f;
  float y = 0.0f;
  float dx = 0.0f;  // movement since the previous frame, clamped per axis; 0 on a click
  float dy = 0.0f;
  // Left button counted as down. A gesture only exists while the button was down in
  // the previous frame, so a gesture that sees it up is seeing the release.
  bool down = false;
};

// Longest movement per axis a single frame may contribute, in pixels.
constexpr float MAX_FRAME_MOVE = 12.0f;
// Seconds a sabotage hotspot must be held.
constexpr float SABOTAGE_HOLD_SECONDS = 0.45f;

void start_station_gesture(GestureState& g, Station station, float x, float y);
void advance_station_gesture(GestureState& g, const PointerStep& step, const Show& show,
                             ActionList& out);

void start_shelf_drag(GestureState& g);
void advance_shelf_drag(GestureState& g, const PointerStep& step, ActionList& out);

void start_sabotage_hold(GestureState& g, uint8_t spot);
void advance_sabotage_hold(GestureState& g, const PointerStep& step, ActionList& out);

// Lets go of the gesture's station if it is pressed, then clears the gesture.
void release_gesture(GestureState& g, ActionList& out);

// Every station but the one being worked drifts back to rest.
void decay_idle_stations(GestureState& g);
