// Presenting the 960 x 540 canvas in a window 1 to 4 times its size: the
// block copy of a whole canvas against SDL2's nearest-neighbour scaler on the
// same pixels and a memset of the canvas (the cheapest pass over it there is:
// memset_window/1); then what the game really does each frame on its title,
// where only what changed is copied, beside composing that frame, and the two
// together (the per-frame figure); and, given a display, present() into a
// real window with everything SDL and the X server add.
//
// Goals: at scale 2 a whole copy costs no more than about four memsets of the
// canvas, and presenting a title frame less than a whole copy. At scale 1
// finding what changed costs about what copying everything does; it pays off
// in the X server, which is sent a tenth of the pixels (see idle_cpu.sh).
// Bytes per second are counted in canvas bytes throughout, so the figures
// compare directly.
#include <SDL.h>
#include <benchmark/benchmark.h>

#include <cstring>
#include <string>
#include <vector>

#include "main/platform_window.h"
#include "main/window_scale.h"
#include "render/frame.h"
#include "render/render_state.h"
#include "sim/show.h"
#include "ui/gesture_state.h"
#include "ui/menu.h"

namespace {

constexpr int64_t CANVAS_BYTES = int64_t(CANVAS_WIDTH) * CANVAS_HEIGHT * sizeof(uint32_t);

// A canvas of varied pixels, so nothing can be copied as a run of one value.
const Canvas& bench_canvas() {
  static const Canvas canvas = [] {
    Canvas c = make_canvas();
    uint32_t state = 12345;
    for (uint32_t& pixel : c.pixels) {
      state = state * 1664525u + 1013904223u;
      pixel = state >> 8;
    }
    return c;
  }();
  return canvas;
}

// Writing every pixel of a window at a scale once: at 1 a memset of the
// canvas, at 2 to 4 the floor under any copy at that scale. The canvas's 2 MB
// can stay in a large cache; the window's 8 MB and more mostly cannot, so the
// larger scales cost more than scale x scale canvas memsets.
void BM_memset_window(benchmark::State& state) {
  const auto scale = size_t(state.range(0));
  std::vector<uint32_t> pixels(CANVAS_WIDTH * CANVAS_HEIGHT * scale * scale);
  int value = 0;
  for (auto _ : state) {
    std::memset(pixels.data(), value++ & 0xFF, pixels.size() * sizeof(uint32_t));
    benchmark::ClobberMemory();
  }
  state.SetBytesProcessed(state.iterations() * CANVAS_BYTES);
}
BENCHMARK(BM_memset_window)->DenseRange(1, 4);

// A window-sized surface as SDL allocates one, the target of both copies.
SDL_Surface* window_surface(int scale) {
  return SDL_CreateRGBSurfaceWithFormat(0, int(CANVAS_WIDTH) * scale, int(CANVAS_HEIGHT) * scale,
                                        32, SDL_PIXELFORMAT_XRGB8888);
}

void BM_copy_scaled(benchmark::State& state) {
  const auto scale = uint8_t(state.range(0));
  SDL_Surface* window = window_surface(scale);
  const PixelTarget target{static_cast<uint32_t*>(window->pixels), uint32_t(window->w),
                           uint32_t(window->h), size_t(window->pitch)};
  for (auto _ : state) {
    copy_scaled(bench_canvas(), scale, target);
    benchmark::ClobberMemory();
  }
  state.SetBytesProcessed(state.iterations() * CANVAS_BYTES);
  SDL_FreeSurface(window);
}
BENCHMARK(BM_copy_scaled)->DenseRange(1, 4);

// SDL_BlitScaled between two XRGB8888 surfaces, as the window's own blit would.
void BM_sdl_blit_scaled(benchmark::State& state) {
  const int scale = int(state.range(0));
  const Canvas& canvas = bench_canvas();
  SDL_Surface* source = SDL_CreateRGBSurfaceWithFormatFrom(
      const_cast<uint32_t*>(canvas.pixels.data()), int(canvas.width), int(canvas.height), 32,
      int(canvas.width * 4), SDL_PIXELFORMAT_XRGB8888);
  SDL_Surface* window = window_surface(scale);
  SDL_Rect whole{0, 0, window->w, window->h};
  for (auto _ : state) {
    if (SDL_BlitScaled(source, nullptr, window, &whole) != 0) {
      state.SkipWithError(SDL_GetError());
      break;
    }
    benchmark::ClobberMemory();
  }
  state.SetBytesProcessed(state.iterations() * CANVAS_BYTES);
  SDL_FreeSurface(window);
  SDL_FreeSurface(source);
}
BENCHMARK(BM_sdl_blit_scaled)->DenseRange(1, 4);

// The title as a player leaves it: a fresh show, the pointer off the menu,
// a frame every 16 ms. Its cellar lamp flickers; the rest stands still.
struct Title {
  Show show = new_show(7, SaveData{});
  RenderState state;
  MenuState menu;
  GestureState gesture;
  Canvas canvas = make_canvas();
  uint64_t now_ms = 0;

  Title() { state.kept.redraw_changes = true; }  // as the game's canvas: only changes redrawn

  const Canvas& next() {
    now_ms += 16;
    compose_frame(state, canvas, show, menu, gesture, now_ms, {});
    return canvas;
  }
};

// A second of title frames, composed once, for the present cases to cycle through.
constexpr size_t TITLE_FRAMES = 16;

const std::vector<Canvas>& title_frames() {
  static const std::vector<Canvas> frames = [] {
    Title title;
    std::vector<Canvas> drawn;
    for (size_t i = 0; i < TITLE_FRAMES; ++i) drawn.push_back(title.next());
    return drawn;
  }();
  return frames;
}

// A present as the window makes it: what changed since the last frame,
// copied at the scale into the surface.
struct Presenter {
  SDL_Surface* window;
  PixelTarget target;
  Placement placement;
  ShownPicture shown;
  bool first = true;
  uint64_t copied = 0;  // canvas pixels copied, over all presents but the first

  explicit Presenter(uint8_t scale) : window(window_surface(scale)), placement{scale, 0, 0} {
    target = {static_cast<uint32_t*>(window->pixels), uint32_t(window->w), uint32_t(window->h),
              size_t(window->pitch)};
  }
  ~Presenter() { SDL_FreeSurface(window); }

  // `changed`, when known, names the only parts that may differ from the
  // frame before, as the game's present is told.
  void present(const Canvas& canvas, const Patches* changed = nullptr) {
    if (first || changed == nullptr) {
      add(update_picture(shown, canvas, target, placement, first));
    } else {
      for (const Rect& r : changed->parts()) {
        add(update_picture(shown, canvas, target, placement, false, pixel_box(r)));
      }
    }
    first = false;
  }

  void add(const PixelBox& box) {
    if (!first) copied += uint64_t(box.right - box.left) * (box.bottom - box.top);
  }

  // The share of the canvas a present copied, on average.
  void count(benchmark::State& state) const {
    state.counters["copied"] = double(copied) / double(state.iterations()) /
                               double(CANVAS_WIDTH * CANVAS_HEIGHT);
  }
};

void BM_present_title(benchmark::State& state) {
  Presenter presenter(uint8_t(state.range(0)));
  const std::vector<Canvas>& frames = title_frames();
  size_t i = 0;
  for (auto _ : state) {
    presenter.present(frames[i++ % frames.size()]);
    benchmark::ClobberMemory();
  }
  state.SetBytesProcessed(state.iterations() * CANVAS_BYTES);
  presenter.count(state);
}
BENCHMARK(BM_present_title)->DenseRange(1, 2)->Unit(benchmark::kMicrosecond);

void BM_compose_title(benchmark::State& state) {
  Title title;
  for (auto _ : state) benchmark::DoNotOptimize(title.next().pixels.data());
  state.SetBytesProcessed(state.iterations() * CANVAS_BYTES);
}
BENCHMARK(BM_compose_title)->Unit(benchmark::kMicrosecond);

// The per-frame figure: the title composed and presented.
void BM_frame_title(benchmark::State& state) {
  Title title;
  Presenter presenter(uint8_t(state.range(0)));
  for (auto _ : state) {
    presenter.present(title.next(), &title.state.kept.changed);
    benchmark::ClobberMemory();
  }
  state.SetBytesProcessed(state.iterations() * CANVAS_BYTES);
  presenter.count(state);
}
BENCHMARK(BM_frame_title)->DenseRange(1, 2)->Unit(benchmark::kMicrosecond);

// present() into a real window: the copy, SDL's push to the X server and the
// event pump. Skipped without a display (run it under tests/window/with_xvfb.sh).
void BM_present_window(benchmark::State& state) {
  std::string error;
  WindowHandle window = open_window("present", int32_t(CANVAS_WIDTH), int32_t(CANVAS_HEIGHT),
                                    uint8_t(state.range(0)), error);
  if (!window) {
    state.SkipWithError(("no window: " + error).c_str());
    return;
  }
  const std::vector<Canvas>& frames = title_frames();
  size_t i = 0;
  for (auto _ : state) {
    if (!present(*window, frames[i++ % frames.size()])) {
      state.SkipWithError(SDL_GetError());
      break;
    }
  }
  state.SetBytesProcessed(state.iterations() * CANVAS_BYTES);
}
BENCHMARK(BM_present_window)->DenseRange(1, 2)->Unit(benchmark::kMicrosecond);

}  // namespace
