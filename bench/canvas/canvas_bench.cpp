// Our canvas primitives on the 960 x 540 canvas, with memset as the bandwidth floor.
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstring>
#include <vector>

#include "render/canvas/canvas.h"
#include "render/canvas/reference.h"
#include "scenes.h"

namespace {

// The cast to int64_t comes before the multiply, so the counts below stay in 64 bits: 960 x 540 is
// 518,400 pixels for each full-canvas pass.
constexpr int64_t CANVAS_PIXELS = int64_t(CANVAS_WIDTH) * CANVAS_HEIGHT;

void BM_memset_canvas(benchmark::State& state) {
  Canvas& canvas = bench_canvas();
  int value = 0;
  for (auto _ : state) {
    // `value++ & 0x3F` cycles the fill byte through 0 to 63, so each pass writes new bytes. The
    // size is multiplied by 4 because each pixel is four bytes.
    std::memset(canvas.pixels.data(), value++ & 0x3F, canvas.pixels.size() * 4);
    // ClobberMemory makes the stores count as observed, so the compiler cannot drop or merge the
    // passes.
    benchmark::ClobberMemory();
  }
  state.SetItemsProcessed(state.iterations() * CANVAS_PIXELS);
}
BENCHMARK(BM_memset_canvas);

void BM_fill_rect_full(benchmark::State& state) {
  Canvas& canvas = bench_canvas();
  uint32_t colour = 0x102030;
  for (auto _ : state) {
    // The colour changes every pass, so repeated fills are never identical.
    fill_rect(canvas, 0, 0, 960, 540, colour++);
    benchmark::ClobberMemory();
  }
  state.SetItemsProcessed(state.iterations() * CANVAS_PIXELS);
}
BENCHMARK(BM_fill_rect_full);

void BM_fill_rect_100_small(benchmark::State& state) {
  Canvas& canvas = bench_canvas();
  uint32_t colour = 0x102030;
  for (auto _ : state) {
    // All hundred squares in one pass share a colour. Their positions come from small_rects, so
    // every square lies fully inside the canvas.
    for (const SmallRect& r : small_rects()) fill_rect(canvas, r.x, r.y, 64, 64, colour);
    ++colour;
    benchmark::ClobberMemory();
  }
  // 100 x 64 x 64 is 409,600 pixels per pass. Squares may overlap, and overlapping pixels are
  // counted once for each square.
  state.SetItemsProcessed(state.iterations() * 100 * 64 * 64);
}
BENCHMARK(BM_fill_rect_100_small);

void BM_blend_rect_full(benchmark::State& state) {
  Canvas& canvas = bench_canvas();
  for (auto _ : state) {
    blend_rect(canvas, 0, 0, 960, 540, 0x3050A0, 0.5f);
    benchmark::ClobberMemory();
  }
  state.SetItemsProcessed(state.iterations() * CANVAS_PIXELS);
}
BENCHMARK(BM_blend_rect_full);

// The plain table version, for scale.
void BM_blend_rect_full_reference(benchmark::State& state) {
  Canvas& canvas = bench_canvas();
  for (auto _ : state) {
    // Same arguments as BM_blend_rect_full, so the two times compare directly.
    canvas_reference::blend_rect(canvas, 0, 0, 960, 540, 0x3050A0, 0.5f);
    benchmark::ClobberMemory();
  }
  state.SetItemsProcessed(state.iterations() * CANVAS_PIXELS);
}
BENCHMARK(BM_blend_rect_full_reference);

void BM_glow_r200(benchmark::State& state) {
  Canvas& canvas = bench_canvas();
  for (auto _ : state) {
    glow(canvas, 480.0f, 270.0f, 200.0f, 0xFFD080, 0.8f);
    benchmark::ClobberMemory();
  }
  // 401 x 401 is the square of side 2 x 200 + 1 around the centre, 160,801 pixels. It is counted
  // whether or not glow touches each of them.
  state.SetItemsProcessed(state.iterations() * 401 * 401);
}
BENCHMARK(BM_glow_r200);

void BM_fill_polygon_large(benchmark::State& state) {
  Canvas& canvas = bench_canvas();
  // A 24-pointed star over most of the canvas.
  std::vector<PointF> star;
  // 48 vertices step by pi/24 (7.5 degrees), going once round. Even vertices sit at radius 265 and
  // odd ones at 150. The 1.7 stretch puts the outer points from x 29.5 to 930.5 and y 5 to 535,
  // inside the canvas.
  for (int i = 0; i < 48; ++i) {
    const float a = float(i) * 3.14159265f / 24.0f;
    const float r = i % 2 ? 150.0f : 265.0f;
    star.push_back({480.0f + r * std::cos(a) * 1.7f, 270.0f + r * std::sin(a)});
  }
  for (auto _ : state) {
    fill_polygon(canvas, star, 0x405060);
    benchmark::ClobberMemory();
  }
}
BENCHMARK(BM_fill_polygon_large);

// A hundred strokes as the figures are drawn: 2 to 8 pixels wide, 20 to 80
// long, at every angle.
void BM_draw_line_thick_100(benchmark::State& state) {
  Canvas& canvas = bench_canvas();
  for (auto _ : state) {
    for (int32_t i = 0; i < 100; ++i) {
      // x falls in 40..919 and y in 40..499. For example, i = 10 gives x = 970 % 880 + 40 = 130
      // and y = 530 % 460 + 40 = 110.
      const float x = float((i * 97) % 880 + 40), y = float((i * 53) % 460 + 40);
      // Each stroke turns 0.7 rad further, and the length runs over 20..80. The width argument `2
      // + i % 7` covers 2..8.
      const float a = float(i) * 0.7f, length = float(20 + (i * 31) % 61);
      draw_line(canvas, x, y, x + length * std::cos(a), y + length * std::sin(a),
                float(2 + i % 7), 0x2C2A33);
    }
    benchmark::ClobberMemory();
  }
}
BENCHMARK(BM_draw_line_thick_100);

// A hundred spectator-sized quadrilaterals with their ink outlines.
void BM_fill_polygon_outlined_100(benchmark::State& state) {
  Canvas& canvas = bench_canvas();
  for (auto _ : state) {
    for (int32_t i = 0; i < 100; ++i) {
      // t spans 30..929 and h spans 20.5..499.5, so every shape lands on the canvas.
      const float t = float((i * 97) % 900 + 30), h = float((i * 53) % 480 + 20) + 0.5f;
      // This is a trapezoid 12 pixels tall, 24 wide at its top edge (h + 10) and 32 wide at its
      // bottom (h + 22).
      const PointF body[] = {{t - 16.0f, h + 22.0f},
                             {t - 12.0f, h + 10.0f},
                             {t + 12.0f, h + 10.0f},
                             {t + 16.0f, h + 22.0f}};
      fill_polygon_outlined(canvas, body, 0x3C2A22);
    }
    benchmark::ClobberMemory();
  }
}
BENCHMARK(BM_fill_polygon_outlined_100);

// The bellows' smoke at its thickest: ten puffs of 10 to 36 pixels.
void BM_soft_disc_smoke(benchmark::State& state) {
  Canvas& canvas = bench_canvas();
  for (auto _ : state) {
    for (int32_t i = 0; i < 10; ++i) {
      const float f = float(i) / 10.0f;
      // Across i = 0..9 the centre drifts from (570, 218) to (597, 83). The radius grows from 10
      // to 33.4, and the opacity falls from 0.75 to 0.075.
      soft_disc(canvas, 570.0f + 30.0f * f, 218.0f - 150.0f * f, 26.0f * f + 10.0f, 0xD8D4CC,
                0.75f * (1.0f - f));
    }
    benchmark::ClobberMemory();
  }
}
BENCHMARK(BM_soft_disc_smoke);

void BM_blit_gradient_alpha(benchmark::State& state) {
  Canvas& canvas = bench_canvas();
  for (auto _ : state) {
    // The 600 x 400 picture at (180, 70) covers x 180..779 and y 70..469, wholly inside the
    // canvas.
    blit(canvas, gradient_picture(), 180, 70, 1.0f, false);
    benchmark::ClobberMemory();
  }
  state.SetItemsProcessed(state.iterations() * 600 * 400);
}
BENCHMARK(BM_blit_gradient_alpha);

void BM_blit_sprite(benchmark::State& state) {
  Canvas& canvas = bench_canvas();
  for (auto _ : state) {
    blit(canvas, sprite_picture(), 180, 70, 1.0f, false);
    benchmark::ClobberMemory();
  }
  state.SetItemsProcessed(state.iterations() * 600 * 400);
}
BENCHMARK(BM_blit_sprite);

void BM_blit_scaled_48_to_96(benchmark::State& state) {
  Canvas& canvas = bench_canvas();
  for (auto _ : state) {
    blit_scaled(canvas, icon_picture(), 400, 200, 96, 96);
    benchmark::ClobberMemory();
  }
  // Counts destination pixels, 96 x 96 = 9,216, for a 48 x 48 source doubled each way.
  state.SetItemsProcessed(state.iterations() * 96 * 96);
}
BENCHMARK(BM_blit_scaled_48_to_96);

// The cellar's three large lights at their widest, as one frame draws them: the
// main lamp at legend 100, the wall lamp and the trolley's target glow.
template <typename Glow>
void cellar_lights(Canvas& canvas, Glow glow_fn) {
  // The same three calls drive either glow function through the template. Their extents reach past
  // the canvas: 598 + 374.4 = 972.4 is beyond 960 wide, and 506 + 308 is beyond 540 tall.
  glow_fn(canvas, 598.0f, 281.0f, 374.4f, 0xF2B652, 0.5f);
  glow_fn(canvas, 150.0f, 280.0f, 197.6f, 0xF2B652, 0.2f);
  glow_fn(canvas, 526.0f, 506.0f, 308.0f, 0xF2B652, 0.34f);
}

void BM_glow_cellar_lights(benchmark::State& state) {
  Canvas& canvas = bench_canvas();
  for (auto _ : state) {
    cellar_lights(canvas, glow);
    benchmark::ClobberMemory();
  }
}
// With three large glows per iteration, time is reported in microseconds and no items counter is
// set.
BENCHMARK(BM_glow_cellar_lights)->Unit(benchmark::kMicrosecond);

// The plain per-pixel rule over the same lights, for scale.
void BM_glow_cellar_lights_reference(benchmark::State& state) {
  Canvas& canvas = bench_canvas();
  for (auto _ : state) {
    cellar_lights(canvas, canvas_reference::glow);
    benchmark::ClobberMemory();
  }
}
BENCHMARK(BM_glow_cellar_lights_reference)->Unit(benchmark::kMicrosecond);

// A slot's hover light and a sabotage device's glow: the small ones.
void BM_glow_cellar_small(benchmark::State& state) {
  Canvas& canvas = bench_canvas();
  for (auto _ : state) {
    glow(canvas, 187.0f, 318.0f, 40.0f, 0xF2B652, 0.35f);
    glow(canvas, 904.0f, 371.0f, 52.0f, 0xC0503A, 0.23f);
    benchmark::ClobberMemory();
  }
}
BENCHMARK(BM_glow_cellar_small);

}  // namespace
