// The copy that presents the 960 x 540 canvas in a window 2, 3 or 4 times its
// size, against SDL2's nearest-neighbour scaler on the same pixels and a
// memset of the canvas (the cheapest pass over it there is: memset_window/1).
//
// Goal: at scale 2 the copy costs no more than about four memsets of the
// canvas. Bytes per second are counted in canvas bytes throughout, so the
// figures compare directly.
#include <SDL.h>
#include <benchmark/benchmark.h>

#include <cstring>
#include <vector>

#include "main/window_scale.h"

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

}  // namespace
