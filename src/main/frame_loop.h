// The frame loop: input to actions, actions and time to the show, a finished
// week to the save file, the show to the canvas, the canvas to the window.
#pragma once

#include <chrono>
#include <cstdint>
#include <string>
#include <vector>

#include "main/platform_window.h"
#include "render/canvas/canvas.h"
#include "render/render_state.h"
#include "sfx/audio.h"
#include "sim/show.h"
#include "ui/actions.h"
#include "ui/keys.h"
#include "ui/menu.h"

// Everything the loop owns for the whole run.
struct GameSession {
  std::vector<std::string> args;  // the command line, for the seed of every new show
  Show show;
  SaveData progress;
  MenuState menu;
  RenderState render;
  AudioState audio;  // also the music's volume level and the mute flag
  Canvas canvas;
  Phase previous_phase = Phase::Title;  // the show's phase at the end of the previous frame
  bool was_active = false;              // the window was active in the previous frame
  ActionList actions;                   // this frame's actions, reused
  ActionList pointer_actions;
  std::vector<uint32_t> events;  // this frame's events; swapped with the show's, never reallocated
};

// One frame of what the window reported, already in canvas pixels.
struct FrameInput {
  std::chrono::nanoseconds since_previous{0};  // since the previous frame began
  bool active = false;
  float x = 0.0f;  // clamped to the canvas
  float y = 0.0f;
  bool left = false;
  bool right = false;
  KeyFrame keys;
};

enum class FrameEnd : uint8_t { Continue, Quit };

// The show's step for a frame: whole milliseconds, at most 100, so a stalled
// frame (a dragged window, a slow disk) never jumps the show far ahead.
uint32_t step_length_ms(std::chrono::nanoseconds since_previous);

// How long a frame lasts: a sixtieth of a second, or a thirtieth once the
// title has been left untouched a while. The still title's only motion is a
// slow flicker of lamps, which a thirtieth shows as smoothly, and it should
// not keep a laptop's fan going; the first touch brings the sixtieth back.
std::chrono::nanoseconds frame_period(Phase phase, std::chrono::nanoseconds untouched);

// The pointer in canvas pixels: window pixels less the picture's corner,
// divided by its scale (rounding down, so every pixel of a block is its
// canvas pixel), and clamped to the canvas, so a pointer over the bars or
// outside the window sits on an edge. Gestures therefore measure canvas
// pixels at every scale.
PointF canvas_pointer(int32_t window_x, int32_t window_y, const Placement& placement);

// Builds the session's show afresh from a new seed and the current record.
void replace_show(GameSession& session);

// Steps 1 to 11 of a frame: everything but presenting and pacing. Quit when
// the title menu asked to end the program (nothing is drawn then).
FrameEnd step_frame(GameSession& session, const FrameInput& input, uint64_t now_ms);

// Runs frames until the window closes, Escape is pressed on the title or a
// present fails.
void run_frame_loop(PlatformWindow& window, GameSession& session);
