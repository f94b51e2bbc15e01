// The SDL2 window: a window surface the canvas is copied into, the event pump,
// and the fullscreen switch.
#include "main/platform_window.h"

#include <SDL.h>

#include <algorithm>
#include <array>
#include <cstdlib>
#include <cstring>
#include <optional>

#include "main/window_scale.h"
#include "sfx/device/parked_stderr.h"

struct PlatformWindow {
  SDL_Window* window = nullptr;
  Placement placement;                    // where the latest present put the picture
  SDL_Surface* canvas_surface = nullptr;  // wraps the canvas's pixels for SDL's own scaler
  const uint32_t* canvas_pixels = nullptr;
  // The window surface whose bars are painted, and whether the whole of it
  // must be painted and sent again (new, resized, or uncovered on screen);
  // otherwise a present sends only what changed in the picture.
  const SDL_Surface* painted_surface = nullptr;
  bool repaint_all = true;
  ShownPicture shown;  // what the surface shows, for finding what changed
  bool open = true;
  std::array<KeyState, KEY_COUNT> keys{};
  // Keys whose press the window took for itself (Return in Alt+Return): the
  // game does not see them held until they are let go and pressed again.
  std::array<bool, KEY_COUNT> taken{};
  // Buttons that went down since the last refresh. A click shorter than one
  // frame would otherwise slip between two polls of the button state.
  bool left_went_down = false;
  bool right_went_down = false;
};

namespace {

constexpr std::array<SDL_Scancode, KEY_COUNT> KEY_SCANCODES = {
    SDL_SCANCODE_SPACE, SDL_SCANCODE_RETURN, SDL_SCANCODE_ESCAPE,
    SDL_SCANCODE_1,     SDL_SCANCODE_2,      SDL_SCANCODE_3,
};

// SDL quietly falls back to drivers that show nothing when no display is
// reachable. Unless somebody asked for one of those on purpose, that is a
// window nobody can see, and we would rather say so and stop.
bool invisible_driver_chosen_for_us() {
  const char* driver = SDL_GetCurrentVideoDriver();
  if (driver == nullptr) return true;
  const bool invisible = std::strcmp(driver, "offscreen") == 0 || std::strcmp(driver, "dummy") == 0;
  return invisible && std::getenv("SDL_VIDEODRIVER") == nullptr;
}

// The largest scale that fits the desktop the window is placed on (the
// first); 1 when the desktop cannot be asked.
uint8_t scale_for_desktop(int32_t width, int32_t height) {
  SDL_Rect usable{};
  if (SDL_GetDisplayUsableBounds(0, &usable) != 0) return 1;
  return fit_scale(usable.w, usable.h, uint32_t(width), uint32_t(height));
}

// The rectangle of the surface that the canvas box covers at the placement,
// cut to the surface.
SDL_Rect surface_rect(const PixelBox& box, const Placement& placement, const SDL_Surface& surface) {
  const int left = placement.x + int(box.left) * placement.scale;
  const int top = placement.y + int(box.top) * placement.scale;
  return {left, top, std::min(int(box.right - box.left) * placement.scale, surface.w - left),
          std::min(int(box.bottom - box.top) * placement.scale, surface.h - top)};
}

// Brings the window surface up to the canvas and returns the canvas box that
// changed: our own copy of what changed when the surface has the canvas's
// pixel layout (the usual case), else SDL's scaler, which converts on the way
// (the whole picture every time, to keep that rare case simple).
std::optional<PixelBox> copy_to_surface(PlatformWindow& w, const Canvas& canvas,
                                        SDL_Surface& surface, const Placement& placement,
                                        bool repaint, const PixelBox& within) {
  if (surface.format->format == SDL_PIXELFORMAT_XRGB8888) {
    if (SDL_MUSTLOCK(&surface) && SDL_LockSurface(&surface) != 0) return std::nullopt;
    const PixelTarget pixels{static_cast<uint32_t*>(surface.pixels), uint32_t(surface.w),
                             uint32_t(surface.h), size_t(surface.pitch)};
    const PixelBox box = update_picture(w.shown, canvas, pixels, placement, repaint, within);
    if (SDL_MUSTLOCK(&surface)) SDL_UnlockSurface(&surface);
    return box;
  }
  if (w.canvas_pixels != canvas.pixels.data()) {
    // The canvas is allocated once, so its wrapper is made once too.
    if (w.canvas_surface != nullptr) SDL_FreeSurface(w.canvas_surface);
    w.canvas_surface = SDL_CreateRGBSurfaceWithFormatFrom(
        const_cast<uint32_t*>(canvas.pixels.data()), int(canvas.width), int(canvas.height), 32,
        int(canvas.width * 4), SDL_PIXELFORMAT_XRGB8888);
    w.canvas_pixels = w.canvas_surface != nullptr ? canvas.pixels.data() : nullptr;
  }
  if (w.canvas_surface == nullptr) return std::nullopt;
  if (repaint && SDL_FillRect(&surface, nullptr, SDL_MapRGB(surface.format, 0, 0, 0)) != 0)
    return std::nullopt;
  SDL_Rect picture{placement.x, placement.y, int(canvas.width) * placement.scale,
                   int(canvas.height) * placement.scale};
  if (SDL_BlitScaled(w.canvas_surface, nullptr, &surface, &picture) != 0) return std::nullopt;
  return PixelBox{0, 0, canvas.width, canvas.height};
}

// Puts the canvas on screen. A new, resized or uncovered surface gets its bars
// and the whole picture; otherwise only the pixels that changed since the
// last present are copied and sent, looked for only in the parts `changed`
// names (all of the canvas without it), and a frame like the last sends nothing.
bool show_canvas(PlatformWindow& w, const Canvas& canvas, SDL_Surface& surface,
                 const Patches* changed) {
  const Placement placement = place_picture(surface.w, surface.h, canvas.width, canvas.height);
  const bool repaint = w.repaint_all || &surface != w.painted_surface || placement != w.placement;
  std::array<PixelBox, Patches::MOST> parts;
  size_t part_count = 0;
  if (repaint || changed == nullptr || surface.format->format != SDL_PIXELFORMAT_XRGB8888) {
    parts[part_count++] = WHOLE_CANVAS;
  } else {
    for (const Rect& r : changed->parts()) parts[part_count++] = pixel_box(r);
  }
  std::array<SDL_Rect, Patches::MOST> sent;
  int sent_count = 0;
  for (size_t i = 0; i < part_count; ++i) {
    const std::optional<PixelBox> box =
        copy_to_surface(w, canvas, surface, placement, repaint, parts[i]);
    if (!box) {
      w.repaint_all = true;  // what the surface holds is no longer known
      return false;
    }
    if (!box->empty()) sent[size_t(sent_count++)] = surface_rect(*box, placement, surface);
  }
  w.placement = placement;
  w.painted_surface = &surface;
  w.repaint_all = false;
  if (repaint) return SDL_UpdateWindowSurface(w.window) == 0;
  if (sent_count == 0) return true;
  return SDL_UpdateWindowSurfaceRects(w.window, sent.data(), sent_count) == 0;
}

// F11, or Alt with either Return key: the window's own, never the game's.
bool fullscreen_shortcut(const SDL_Keysym& key) {
  if (key.scancode == SDL_SCANCODE_F11) return true;
  const bool enter = key.scancode == SDL_SCANCODE_RETURN || key.scancode == SDL_SCANCODE_KP_ENTER;
  return enter && (key.mod & KMOD_ALT) != 0;
}

// Desktop fullscreen and back; SDL keeps the window's own size and place
// meanwhile and gives them back.
void toggle_fullscreen(PlatformWindow& w) {
  const bool fullscreen = (SDL_GetWindowFlags(w.window) & SDL_WINDOW_FULLSCREEN) != 0;
  SDL_SetWindowFullscreen(w.window, fullscreen ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP);
  w.repaint_all = true;
}

void take_key(PlatformWindow& w, SDL_Scancode scancode) {
  for (size_t i = 0; i < KEY_COUNT; ++i)
    if (scancode == KEY_SCANCODES[i]) w.taken[i] = true;
}

void handle_window_event(PlatformWindow& w, const SDL_WindowEvent& event) {
  if (event.event == SDL_WINDOWEVENT_CLOSE) w.open = false;
  if (event.event == SDL_WINDOWEVENT_EXPOSED || event.event == SDL_WINDOWEVENT_SIZE_CHANGED)
    w.repaint_all = true;
}

void pump_events(PlatformWindow& w) {
  for (KeyState& key : w.keys) key.pressed = false;
  w.left_went_down = w.right_went_down = false;
  SDL_Event event;
  while (SDL_PollEvent(&event)) {
    if (event.type == SDL_QUIT) w.open = false;
    if (event.type == SDL_WINDOWEVENT) handle_window_event(w, event.window);
    if (event.type == SDL_MOUSEBUTTONDOWN) {
      if (event.button.button == SDL_BUTTON_LEFT) w.left_went_down = true;
      if (event.button.button == SDL_BUTTON_RIGHT) w.right_went_down = true;
    }
    if (event.type == SDL_KEYDOWN && !event.key.repeat) {
      if (fullscreen_shortcut(event.key.keysym)) {
        toggle_fullscreen(w);
        take_key(w, event.key.keysym.scancode);
        continue;
      }
      for (size_t i = 0; i < KEY_COUNT; ++i)
        if (event.key.keysym.scancode == KEY_SCANCODES[i]) w.keys[i].pressed = true;
    }
  }
  const Uint8* held = SDL_GetKeyboardState(nullptr);
  for (size_t i = 0; i < KEY_COUNT; ++i) {
    if (held[KEY_SCANCODES[i]] == 0) w.taken[i] = false;
    w.keys[i].held = held[KEY_SCANCODES[i]] != 0 && !w.taken[i];
  }
}

}  // namespace

void WindowDeleter::operator()(PlatformWindow* w) const {
  if (w == nullptr) return;
  if (w->canvas_surface != nullptr) SDL_FreeSurface(w->canvas_surface);
  if (w->window != nullptr) SDL_DestroyWindow(w->window);
  delete w;
  // The window is the last thing the program lets go of; SDL_Quit also
  // closes the session-bus connection SDL opened for it.
  SDL_Quit();
}

WindowHandle open_window(const std::string& title, int32_t width, int32_t height, uint8_t scale,
                         std::string& error) {
  // libwayland, say, complains when there is no session; SDL's error says enough.
  if (with_stderr_parked([] { return SDL_InitSubSystem(SDL_INIT_VIDEO); }) != 0) {
    error = SDL_GetError();
    return nullptr;
  }
  if (invisible_driver_chosen_for_us()) {
    error = std::string("no display to show the window on (SDL chose its \"") +
            (SDL_GetCurrentVideoDriver() ? SDL_GetCurrentVideoDriver() : "none") +
            "\" video driver)";
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    return nullptr;
  }
  // The canvas is already drawn in software; a GL-backed window surface (a
  // software GL on many desktops) would only add a second, costlier copy.
  SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
  WindowHandle handle(new PlatformWindow);
  const uint8_t start_scale = scale == SCALE_AUTO ? scale_for_desktop(width, height)
                                                  : std::clamp<uint8_t>(scale, 1, MAX_SCALE);
  handle->window = SDL_CreateWindow(title.c_str(), SDL_WINDOWPOS_UNDEFINED,
                                    SDL_WINDOWPOS_UNDEFINED, width * start_scale,
                                    height * start_scale, SDL_WINDOW_SHOWN | SDL_WINDOW_RESIZABLE);
  if (handle->window == nullptr) {
    error = SDL_GetError();
    return nullptr;
  }
  // Smaller than the canvas, the picture would lose its edges.
  SDL_SetWindowMinimumSize(handle->window, width, height);
  handle->placement.scale = start_scale;
  SDL_ShowCursor(SDL_ENABLE);
  return handle;
}

bool present(PlatformWindow& w, const Canvas& canvas, const Patches* changed) {
  SDL_Surface* surface = SDL_GetWindowSurface(w.window);
  const bool shown = surface != nullptr && show_canvas(w, canvas, *surface, changed);
  pump_events(w);
  return shown;
}

void set_title(PlatformWindow& w, const std::string& title) {
  SDL_SetWindowTitle(w.window, title.c_str());
}

Placement picture_placement(const PlatformWindow& w) {
  return w.placement;
}

bool window_open(const PlatformWindow& w) {
  return w.open;
}

bool window_active(const PlatformWindow& w) {
  return (SDL_GetWindowFlags(w.window) & SDL_WINDOW_INPUT_FOCUS) != 0;
}

PointerState pointer_state(const PlatformWindow& w) {
  int gx = 0, gy = 0, wx = 0, wy = 0;
  const Uint32 buttons = SDL_GetGlobalMouseState(&gx, &gy);
  PointerState state;
  if (SDL_GetMouseFocus() == w.window) {
    // Over the window, the position its own motion events left: the global
    // state is not refreshed by every X server for a pointer that merely moves
    // (a warped pointer under Xvfb stays where it was), so hovering would lag.
    int x = 0, y = 0;
    SDL_GetMouseState(&x, &y);
    state.x = x;
    state.y = y;
  } else {
    SDL_GetWindowPosition(w.window, &wx, &wy);
    state.x = gx - wx;
    state.y = gy - wy;
  }
  state.left = (buttons & SDL_BUTTON_LMASK) != 0 || w.left_went_down;
  state.right = (buttons & SDL_BUTTON_RMASK) != 0 || w.right_went_down;
  return state;
}

KeyState key_state(const PlatformWindow& w, Key key) {
  return w.keys[size_t(key)];
}
