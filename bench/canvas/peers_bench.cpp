// The usual alternatives on the same 960 x 540 pixels: pixman and SDL2's software renderer.
// Both approximate the blend (integer arithmetic, premultiplied or not); ours is exact.
#include <SDL.h>
#include <benchmark/benchmark.h>
#include <pixman.h>

#include <vector>

#include "render/canvas/canvas.h"
#include "scenes.h"

namespace {

// Same 518,400-pixel count as the canvas benchmarks, so items per second compare across both
// binaries.
constexpr int64_t CANVAS_PIXELS = int64_t(CANVAS_WIDTH) * CANVAS_HEIGHT;

pixman_image_t* pixman_canvas() {
  // Created once and wrapping bench_canvas's own buffer with a stride of 3,840 bytes, so pixman
  // draws on the same pixels as the canvas benchmarks. x8r8g8b8 leaves the top byte unused.
  static pixman_image_t* image =
      pixman_image_create_bits(PIXMAN_x8r8g8b8, CANVAS_WIDTH, CANVAS_HEIGHT,
                               bench_canvas().pixels.data(), int(CANVAS_WIDTH * 4));
  return image;
}

// 16-bit premultiplied channels of colour 0xRRGGBB at the given alpha.
pixman_color_t pixman_colour(uint32_t rgb, double alpha) {
  // Multiplying by 257 widens 8 bits to 16 (255 becomes 65535), and the alpha factor
  // premultiplies. For example, 0xA0 = 160 at alpha 0.5 gives 160 x 257 x 0.5 = 20560.
  const auto channel = [&](uint32_t c) { return uint16_t(c * 257 * alpha + 0.5); };
  return {channel((rgb >> 16) & 0xFF), channel((rgb >> 8) & 0xFF), channel(rgb & 0xFF),
          uint16_t(65535 * alpha + 0.5)};
}

void BM_pixman_fill_full(benchmark::State& state) {
  const pixman_rectangle16_t all{0, 0, uint16_t(CANVAS_WIDTH), uint16_t(CANVAS_HEIGHT)};
  uint32_t colour = 0x102030;
  for (auto _ : state) {
    // Masking keeps the counter's colour within 24 bits. At alpha 1.0 each channel is simply c x
    // 257.
    const pixman_color_t c = pixman_colour(colour++ & 0xFFFFFF, 1.0);
    // SRC overwrites each pixel, the counterpart of fill_rect.
    pixman_image_fill_rectangles(PIXMAN_OP_SRC, pixman_canvas(), &c, 1, &all);
    benchmark::ClobberMemory();
  }
  state.SetItemsProcessed(state.iterations() * CANVAS_PIXELS);
}
BENCHMARK(BM_pixman_fill_full);

void BM_pixman_solid_over_full(benchmark::State& state) {
  const pixman_rectangle16_t all{0, 0, uint16_t(CANVAS_WIDTH), uint16_t(CANVAS_HEIGHT)};
  // Same colour and alpha as BM_blend_rect_full, built once outside the timed loop.
  const pixman_color_t c = pixman_colour(0x3050A0, 0.5);
  for (auto _ : state) {
    pixman_image_fill_rectangles(PIXMAN_OP_OVER, pixman_canvas(), &c, 1, &all);
    benchmark::ClobberMemory();
  }
  state.SetItemsProcessed(state.iterations() * CANVAS_PIXELS);
}
BENCHMARK(BM_pixman_solid_over_full);

void pixman_image_over(benchmark::State& state, const Picture& picture) {
  // a8r8g8b8 images in pixman hold premultiplied channels. `words` backs the source image, so it
  // must outlive the image until the unref below.
  std::vector<uint32_t> words = premultiplied_argb(picture);
  pixman_image_t* source =
      pixman_image_create_bits(PIXMAN_a8r8g8b8, int(picture.width), int(picture.height),
                               words.data(), int(picture.width * 4));
  for (auto _ : state) {
    // Composites with no mask and the full picture size to (180, 70), the same spot blit uses.
    pixman_image_composite32(PIXMAN_OP_OVER, source, nullptr, pixman_canvas(), 0, 0, 0, 0, 180, 70,
                             int(picture.width), int(picture.height));
    benchmark::ClobberMemory();
  }
  pixman_image_unref(source);
  state.SetItemsProcessed(state.iterations() * picture.width * picture.height);
}

void BM_pixman_image_over_gradient_alpha(benchmark::State& state) {
  pixman_image_over(state, gradient_picture());
}
BENCHMARK(BM_pixman_image_over_gradient_alpha);

void BM_pixman_image_over_sprite(benchmark::State& state) {
  pixman_image_over(state, sprite_picture());
}
BENCHMARK(BM_pixman_image_over_sprite);

struct SdlCanvas {
  SDL_Surface* surface = nullptr;
  SDL_Renderer* renderer = nullptr;
};

SdlCanvas& sdl_canvas() {
  static SdlCanvas sdl = [] {
    SdlCanvas s;
    // The surface wraps bench_canvas's pixels with pitch 960 x 4. The software renderer below
    // draws straight into them.
    s.surface = SDL_CreateRGBSurfaceWithFormatFrom(bench_canvas().pixels.data(), CANVAS_WIDTH,
                                                   CANVAS_HEIGHT, 32, CANVAS_WIDTH * 4,
                                                   SDL_PIXELFORMAT_RGB888);
    // The renderer may be null. Each benchmark checks this and skips with SDL's error message.
    s.renderer = SDL_CreateSoftwareRenderer(s.surface);
    return s;
  }();
  return sdl;
}

SDL_Texture* sdl_texture(const Picture& picture) {
  // Straight alpha, because SDL_BLENDMODE_BLEND applies the texture alpha itself.
  const std::vector<uint32_t> words = straight_argb(picture);
  SDL_Texture* texture =
      SDL_CreateTexture(sdl_canvas().renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STATIC,
                        int(picture.width), int(picture.height));
  SDL_UpdateTexture(texture, nullptr, words.data(), int(picture.width * 4));
  SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
  return texture;
}

void BM_sdl_fill_rect_full(benchmark::State& state) {
  SDL_Renderer* r = sdl_canvas().renderer;
  // SkipWithError returns void, so its result can be returned from this void function.
  if (!r) return state.SkipWithError(SDL_GetError());
  // NONE makes the fill overwrite, like fill_rect.
  SDL_SetRenderDrawBlendMode(r, SDL_BLENDMODE_NONE);
  uint8_t shade = 0;
  for (auto _ : state) {
    // The uint8_t blue channel wraps from 255 to 0, so consecutive fills differ.
    SDL_SetRenderDrawColor(r, 0x10, 0x20, shade++, 255);
    SDL_RenderFillRect(r, nullptr);
    // Flushing runs any batched draw commands now, so their cost lands inside the timed iteration.
    SDL_RenderFlush(r);
    benchmark::ClobberMemory();
  }
  state.SetItemsProcessed(state.iterations() * CANVAS_PIXELS);
}
BENCHMARK(BM_sdl_fill_rect_full);

void BM_sdl_blended_rect_full(benchmark::State& state) {
  SDL_Renderer* r = sdl_canvas().renderer;
  if (!r) return state.SkipWithError(SDL_GetError());
  SDL_SetRenderDrawBlendMode(r, SDL_BLENDMODE_BLEND);
  // 128 out of 255 (about 0.502) is the nearest integer alpha to blend_rect's 0.5.
  SDL_SetRenderDrawColor(r, 0x30, 0x50, 0xA0, 128);
  for (auto _ : state) {
    SDL_RenderFillRect(r, nullptr);
    SDL_RenderFlush(r);
    benchmark::ClobberMemory();
  }
  state.SetItemsProcessed(state.iterations() * CANVAS_PIXELS);
}
BENCHMARK(BM_sdl_blended_rect_full);

void sdl_copy(benchmark::State& state, const Picture& picture, SDL_Rect target) {
  SDL_Renderer* r = sdl_canvas().renderer;
  if (!r) return state.SkipWithError(SDL_GetError());
  // The texture is made before the loop, so uploading it is not timed.
  SDL_Texture* texture = sdl_texture(picture);
  for (auto _ : state) {
    // A null source rectangle takes the whole texture. A target of another size scales it.
    SDL_RenderCopy(r, texture, nullptr, &target);
    SDL_RenderFlush(r);
    benchmark::ClobberMemory();
  }
  SDL_DestroyTexture(texture);
  // Items are destination pixels. The cast keeps w x h in 64 bits.
  state.SetItemsProcessed(state.iterations() * int64_t(target.w) * target.h);
}

void BM_sdl_alpha_copy_gradient_alpha(benchmark::State& state) {
  sdl_copy(state, gradient_picture(), {180, 70, 600, 400});
}
BENCHMARK(BM_sdl_alpha_copy_gradient_alpha);

void BM_sdl_alpha_copy_sprite(benchmark::State& state) {
  sdl_copy(state, sprite_picture(), {180, 70, 600, 400});
}
BENCHMARK(BM_sdl_alpha_copy_sprite);

void BM_sdl_scaled_copy_48_to_96(benchmark::State& state) {
  sdl_copy(state, icon_picture(), {400, 200, 96, 96});
}
BENCHMARK(BM_sdl_scaled_copy_48_to_96);

}  // namespace
