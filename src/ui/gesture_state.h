// The per-thread record of the hand: pointer, buttons and the gesture in progress.
//
// Input (read_pointer, drop_gestures, set_frame_time) is the only writer; drawing
// reads it. One lives per thread, created on first use: the frame loop's thread has
// its own, and the gesture self-checks drive whichever thread they run on.
#pragma once

#include <array>
#include <cstdint>

#include "sim/types.h"

enum class GestureMode : uint8_t { None, Station, ShelfDrag, SabotageHold };

// Frame durations, in seconds.
constexpr float DEFAULT_FRAME_DT = 1.0f / 60.0f;
constexpr float MIN_FRAME_DT = 1.0f / 240.0f;
constexpr float MAX_FRAME_DT = 0.1f;

struct GestureState {
  bool progress_shown = false;  // a sabotage press is being held
  // While progress_shown: the sabotage hotspot held. During a station gesture:
  // the station whose hint applies, NONE_U8 once it holds.
  uint32_t progress_item = 0;
  float progress_value = 0.0f;                       // while progress_shown: hold time / 0.45
  std::array<float, STATION_COUNT> station_value{};  // gesture value per station
  float pointer_x = -1.0f;  // pointer of the latest frame; -1 before it was seen
  float pointer_y = -1.0f;
  std::array<bool, STATION_COUNT> station_pressed{};  // last HoldStation sent had pressed true
  bool down = false;                                  // left button counted as down this frame
  uint8_t active_station = NONE_U8;                   // station whose gesture is in progress
  uint8_t hint_station = NONE_U8;  // station under a press that does not hold (yet)
  GestureMode mode = GestureMode::None;
  uint8_t gesture_station = 0;  // station of a station gesture
  bool ever_held = false;       // the current station press has held at least once
  // Shared by the three gestures, as each needs only its own:
  float start_x =
      0.0f;  // station: pointer x at the press; shelf drag: distance; sabotage: seconds held
  float start_y = 0.0f;      // station: pointer y at the press; sabotage: the hotspot index
  float start_value = 0.0f;  // station: its value at the press
  float travel = 0.0f;       // station: pointer distance since the press
  float motion = 0.0f;       // station: decaying recent movement along its axis
  float still_time = 0.0f;   // station: wall-clock seconds without movement
  std::array<float, STATION_COUNT> station_speed{};  // smoothed rate of change of the value
  bool clicked = false;                              // the left button went down this frame
  float click_x = 0.0f;                              // pointer at this frame
  float click_y = 0.0f;
  float frame_dt = DEFAULT_FRAME_DT;      // clamped to MIN_FRAME_DT..MAX_FRAME_DT
  float frame_dt_raw = DEFAULT_FRAME_DT;  // only floored at 0 (wall-clock rules)
  bool was_down = false;                  // down of the previous frame
  bool right_was_down = false;            // right button of the previous frame
  bool blocked = false;                   // the left button is ignored until physically released
};

// This thread's state.
GestureState& gesture_state();

// A fresh hand for this thread. The game never calls it (the state lives for the
// thread); tests and scripted checks that need a clean start do.
void reset_gesture_state();

// Called once per frame before any input, with the real interval since the previous
// frame (not capped).
void set_frame_time(float seconds);
