// The one window of the game: open, present the canvas, read pointer, keys,
// focus and the close box, and let the player resize it or take it fullscreen.
// The only game file besides the audio device that knows SDL exists.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string>

#include "main/window_scale.h"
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

// Opens a window whose client area starts as the given canvas size times
// `scale` (1 to MAX_SCALE, or SCALE_AUTO for the largest that fits the
// desktop). The player may resize it, never below the canvas size, and F11 or
// Alt+Return switch it to desktop fullscreen and back; those keys belong to
// the window and never show in key_state. On failure returns null and sets
// `error` to the window layer's text.
WindowHandle open_window(const std::string& title, int32_t width, int32_t height, uint8_t scale,
                         std::string& error);

// Where the latest present put the picture in the client area: its
// whole-number scale and the corner it is centred from.
Placement picture_placement(const PlatformWindow& window);

// Shows the canvas at the largest whole-number scale that fits the client area,
// each pixel as a crisp block, centred between black bars; then processes
// pending window messages (the fullscreen keys among them) and refreshes the
// input state. `changed`, when given, names the only parts of the canvas that
// may differ from the frame presented before. False when the picture could
// not be shown.
bool present(PlatformWindow& window, const Canvas& canvas, const Patches* changed = nullptr);

void set_title(PlatformWindow& window, const std::string& title);
bool window_open(const PlatformWindow& window);
bool window_active(const PlatformWindow& window);
PointerState pointer_state(const PlatformWindow& window);
KeyState key_state(const PlatformWindow& window, Key key);
