// The one window of the game: open, present the canvas, read pointer, keys,
// focus and the close box. The only game file besides the audio device that
// knows SDL exists.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string>

#include "render/canvas/canvas.h"

enum class Key : uint8_t { Space, Enter, Escape, Digit1, Digit2, Digit3 };
constexpr size_t KEY_COUNT = 6;

struct KeyState {
  bool held = false;
  bool pressed = false;  // first refresh in which the key was seen down
};

struct PointerState {
  int32_t x = 0;  // window client pixels (not yet divided by the scale), also outside it
  int32_t y = 0;
  bool left = false;
  bool right = false;
};

struct PlatformWindow;

struct WindowDeleter {
  void operator()(PlatformWindow* window) const;
};
using WindowHandle = std::unique_ptr<PlatformWindow, WindowDeleter>;

// Opens a fixed-size window (caption, close and minimize boxes, never resized
// or maximized) whose client area is the given canvas size times `scale`
// (1 to MAX_SCALE, or SCALE_AUTO for the largest that fits the desktop). On
// failure returns null and sets `error` to the window layer's text.
WindowHandle open_window(const std::string& title, int32_t width, int32_t height, uint8_t scale,
                         std::string& error);

// The whole-number scale the window shows the canvas at (at least 1).
uint8_t window_scale(const PlatformWindow& window);

// Shows the canvas, each pixel as a scale x scale block, then processes
// pending window messages and refreshes the input state. False when the
// picture could not be shown.
bool present(PlatformWindow& window, const Canvas& canvas);

void set_title(PlatformWindow& window, const std::string& title);
bool window_open(const PlatformWindow& window);
bool window_active(const PlatformWindow& window);
PointerState pointer_state(const PlatformWindow& window);
KeyState key_state(const PlatformWindow& window, Key key);
