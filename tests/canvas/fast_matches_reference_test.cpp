// The fast primitives against their plain per-pixel references: identical pixels on random cases.
#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <vector>

#include "render/canvas/canvas.h"
#include "render/canvas/pixel_math.h"
#include "render/canvas/reference.h"
#include "render/canvas/simd.h"

namespace {

// A small deterministic generator, so a failure names a case that can be rerun.
struct Rng {
  uint64_t state;
  uint32_t next() {
    state = state * 6364136223846793005ull + 1442695040888963407ull;
    return uint32_t(state >> 33);
  }
  float uniform(float lo, float hi) { return lo + (hi - lo) * float(next() % 100000) / 100000.0f; }
  int32_t between(int32_t lo, int32_t hi) { return lo + int32_t(next() % uint32_t(hi - lo + 1)); }
};

// Noise everywhere, so every channel value meets every blend.
Canvas noisy_canvas(Rng& rng, uint32_t w = 61, uint32_t h = 47) {
  Canvas canvas = make_canvas(w, h);
  for (uint32_t& p : canvas.pixels) p = rng.next() & 0xFFFFFF;
  return canvas;
}

Picture noisy_picture(Rng& rng, uint32_t w, uint32_t h) {
  Picture picture{std::vector<uint8_t>(size_t(w) * h * 4), w, h};
  for (size_t i = 0; i < picture.rgba.size(); ++i) picture.rgba[i] = uint8_t(rng.next());
  // Runs of fully opaque and fully clear pixels take the shortcuts.
  for (size_t i = 0; i < size_t(w) * h; ++i) {
    if (i % 37 < 12) picture.rgba[i * 4 + 3] = 255;
    if (i % 37 >= 30) picture.rgba[i * 4 + 3] = 0;
  }
  return picture;
}

// Every blend rounds its channel value, which lies in [0, 255], by adding the
// largest float below one half and truncating. Checked for every float in
// [0, 256) against std::round, eight at a time as the vector loops round them
// and one at a time as the scalar tails do.
TEST(FastMatchesReference, RoundingAgreesWithStdRoundOnEveryChannelValue) {
  const uint32_t end = std::bit_cast<uint32_t>(256.0f);
  for (uint32_t bits = 0; bits < end; bits += 8) {
    canvas_simd::F8 x;
    uint32_t expected[8];
    for (uint32_t lane = 0; lane < 8; ++lane) {
      const float v = std::bit_cast<float>(bits + lane);
      x[lane] = v;
      expected[lane] = uint32_t(std::round(v));
      if (uint32_t(v + canvas_detail::BELOW_HALF) != expected[lane]) {
        FAIL() << "scalar rounding of " << v;
      }
    }
    const canvas_simd::U8 rounded = canvas_simd::round_nonneg(x);
    if (std::memcmp(&rounded, expected, sizeof expected) != 0) {
      FAIL() << "vector rounding near " << std::bit_cast<float>(bits);
    }
  }
}

TEST(FastMatchesReference, BlendRect) {
  Rng rng{1};
  for (int round = 0; round < 300; ++round) {
    Canvas fast = noisy_canvas(rng);
    Canvas plain = fast;
    const int32_t x = rng.between(-20, 60), y = rng.between(-20, 45);
    const int32_t w = rng.between(-2, 70), h = rng.between(-2, 50);
    const uint32_t colour = rng.next();
    const float alpha = rng.uniform(-0.2f, 1.2f);
    blend_rect(fast, x, y, w, h, colour, alpha);
    canvas_reference::blend_rect(plain, x, y, w, h, colour, alpha);
    ASSERT_EQ(fast.pixels, plain.pixels) << "round " << round;
  }
  // The full-width path runs over whole rows at once.
  Canvas fast = noisy_canvas(rng);
  Canvas plain = fast;
  blend_rect(fast, 0, 3, 61, 40, 0x123456, 0.3f);
  canvas_reference::blend_rect(plain, 0, 3, 61, 40, 0x123456, 0.3f);
  EXPECT_EQ(fast.pixels, plain.pixels);
}

// Large rectangles take the integer route when it reproduces all 256 results
// of every channel, and the float route when it cannot (black at 0.54 is one).
TEST(FastMatchesReference, BlendRectOverEveryChannelValue) {
  Canvas every = make_canvas(64, 64);
  for (uint32_t i = 0; i < 4096; ++i) {
    every.pixels[i] = ((i & 255) << 16) | (((i * 7) & 255) << 8) | ((i * 13) & 255);
  }
  Rng rng{6};
  struct Case {
    uint32_t colour;
    float alpha;
  };
  std::vector<Case> cases = {{0x000000, 0.54f},  {0xFFFFFF, 0.5f},    {0x1A1410, 0.35f},
                             {0x808080, 0.999f}, {0x00FF00, 0.0001f}, {0x123456, 0.49999997f}};
  for (int i = 0; i < 200; ++i) cases.push_back({rng.next(), rng.uniform(0, 1)});
  for (const Case& c : cases) {
    Canvas fast = every;
    Canvas plain = every;
    blend_rect(fast, 0, 0, 64, 64, c.colour, c.alpha);
    canvas_reference::blend_rect(plain, 0, 0, 64, 64, c.colour, c.alpha);
    ASSERT_EQ(fast.pixels, plain.pixels) << std::hex << c.colour << " at " << c.alpha;
  }
}

TEST(FastMatchesReference, RoundShapes) {
  Rng rng{2};
  for (int round = 0; round < 400; ++round) {
    const float cx = rng.uniform(-10, 70), cy = rng.uniform(-10, 55);
    const float r = rng.uniform(-1, 30), r2 = rng.uniform(-1, 30), t = rng.uniform(-2, 20);
    const uint32_t colour = rng.next();
    Canvas fast = noisy_canvas(rng);
    Canvas plain = fast;
    switch (round % 3) {
      case 0:
        fill_disc(fast, cx, cy, r, colour);
        canvas_reference::fill_disc(plain, cx, cy, r, colour);
        break;
      case 1:
        fill_ring(fast, cx, cy, r, t, colour);
        canvas_reference::fill_ring(plain, cx, cy, r, t, colour);
        break;
      default:
        fill_ellipse(fast, cx, cy, r, r2, colour);
        canvas_reference::fill_ellipse(plain, cx, cy, r, r2, colour);
        break;
    }
    ASSERT_EQ(fast.pixels, plain.pixels) << "round " << round;
  }
}

// A soft light, drawn fast and by the reference: a centre, a radius, a colour and a strength.
using SoftLight = void (*)(Canvas&, float, float, float, uint32_t, float);

// `rounds` random soft lights on noisy canvases, on and off whole pixels and
// the canvas, with radii up to `most_r` and strengths up to `most_strength`
// (from below zero, so that they clamp at both ends).
void expect_soft_lights_match(uint64_t seed, int rounds, float most_r, float most_strength,
                              SoftLight fast_light, SoftLight reference_light) {
  Rng rng{seed};
  for (int round = 0; round < rounds; ++round) {
    const float cx = rng.uniform(-20, 80), cy = rng.uniform(-20, 65);
    const float r = rng.uniform(-1, most_r);
    const float strength = rng.uniform(-0.5f, most_strength);
    const uint32_t colour = rng.next();
    Canvas fast = noisy_canvas(rng);
    Canvas plain = fast;
    fast_light(fast, cx, cy, r, colour, strength);
    reference_light(plain, cx, cy, r, colour, strength);
    ASSERT_EQ(fast.pixels, plain.pixels) << "round " << round;
  }
}

TEST(FastMatchesReference, Glow) {
  expect_soft_lights_match(3, 200, 60, 3.0f, glow, canvas_reference::glow);
}

// Smoke puffs: soft discs of every size.
TEST(FastMatchesReference, SoftDisc) {
  expect_soft_lights_match(
      9, 300, 40, 2.5f, soft_disc,
      [](Canvas& c, float cx, float cy, float r, uint32_t colour, float strength) {
        canvas_reference::soft_disc(c, cx, cy, r, colour & 0xFFFFFF, strength);
      });
}

// Lights as large as the cellar's lamps over a whole frame, their centres on
// and off whole pixels and off the canvas, and the values where the weight
// stops falling with distance (radius zero or below) or never lights at all.
TEST(FastMatchesReference, GlowAtFrameSize) {
  const float inf = std::numeric_limits<float>::infinity();
  const float nan = std::numeric_limits<float>::quiet_NaN();
  struct Case {
    float cx, cy, r, strength;
  };
  const Case cases[] = {{598, 281, 374.4f, 0.5f},
                        {150, 280, 197.6f, 0.2f},
                        {526, 506, 308, 0.34f},
                        {598.5f, 281.25f, 151.3f, 0.22f},
                        {43, 318, 40, 0.35f},
                        {-200.7f, 270, 400, 0.9f},
                        {480, 900, 420, 3.0f},
                        {904, 371, 52, 0.004f},
                        {904, 371, 52, 0.0040001f},
                        {480, 270, 1e-3f, 5},
                        {480.5f, 270.5f, -0.4f, 2},
                        {10.5f, 10.5f, 0, 1},
                        {480, 270, inf, 0.3f},
                        {480, 270, 100, inf},
                        {nan, 270, 100, 0.5f},
                        {480, 270, nan, 0.5f},
                        {480, 270, 100, nan},
                        {inf, 270, inf, 0.5f},
                        {300, -50, 200, 0.7f},
                        {300, 20, 200, 0.7f},
                        {1e9f, 270, 2e9f, 0.5f},
                        {480, 270, 3e4f, 0.6f},
                        // Rows whose rounded weights end a column beyond, or short
                        // of, where exact arithmetic ends them.
                        {644, 289, 243, 0.729f},
                        {344, 258, 207, 0.93f},
                        {342.988f, 111, 208.211f, 0.191f},
                        // Whole-pixel centres near an edge: the columns mirrored
                        // about the centre are cut short on one side.
                        {0, 270, 60, 0.6f},
                        {959, 539, 80, 0.7f},
                        {5, 5, 200, 0.4f},
                        {12, 300, 3, 0.9f}};
  Rng rng{7};
  for (const Case& c : cases) {
    Canvas fast = noisy_canvas(rng, 960, 540);
    Canvas plain = fast;
    glow(fast, c.cx, c.cy, c.r, 0xF2B652, c.strength);
    canvas_reference::glow(plain, c.cx, c.cy, c.r, 0xF2B652, c.strength);
    ASSERT_EQ(fast.pixels, plain.pixels)
        << c.cx << "," << c.cy << " r " << c.r << " s " << c.strength;
  }
}

// A glow around a hidden rectangle is the glow everywhere else, and leaves the
// rectangle as it was; a glow within a rectangle is the glow there and nothing
// else: wherever the rectangle lies against the light.
TEST(FastMatchesReference, GlowAroundAndWithinARectangle) {
  const Rect hidden_rects[] = {{20, 15, 30, 20}, {-10, -10, 40, 30}, {0, 0, 61, 47},
                               {35, 5, 100, 12}, {10, 30, 5, 100},   {0, 0, 0, 0}};
  Rng rng{8};
  for (int round = 0; round < 120; ++round) {
    const float cx = float(rng.between(-10, 70)), cy = float(rng.between(-10, 55));
    const float r = rng.uniform(1, 50), strength = rng.uniform(0.1f, 1.2f);
    const Rect hidden = hidden_rects[round % 6];
    Canvas fast = noisy_canvas(rng);
    Canvas plain = fast;
    glow_around(fast, hidden, cx, cy, r, 0xF2B652, strength);
    const Canvas before = plain;
    canvas_reference::glow(plain, cx, cy, r, 0xF2B652, strength);
    for (int32_t j = std::max(hidden.y, 0); j < std::min(hidden.y + hidden.h, 47); ++j) {
      for (int32_t i = std::max(hidden.x, 0); i < std::min(hidden.x + hidden.w, 61); ++i) {
        plain.pixels[size_t(j) * 61 + size_t(i)] = before.pixels[size_t(j) * 61 + size_t(i)];
      }
    }
    ASSERT_EQ(fast.pixels, plain.pixels) << "around, round " << round;

    // Within: the reference glow, with everything outside the rectangle put back.
    Canvas within = before;
    glow_within(within, hidden, cx, cy, r, 0xF2B652, strength);
    Canvas expected = before;
    canvas_reference::glow(expected, cx, cy, r, 0xF2B652, strength);
    for (size_t i = 0; i < expected.pixels.size(); ++i) {
      const int32_t x = int32_t(i % 61), y = int32_t(i / 61);
      const bool inside = x >= hidden.x && x < hidden.x + hidden.w && y >= hidden.y &&
                          y < hidden.y + hidden.h;
      if (!inside) expected.pixels[i] = before.pixels[i];
    }
    ASSERT_EQ(within.pixels, expected.pixels) << "within, round " << round;
  }
}

TEST(FastMatchesReference, Lines) {
  Rng rng{4};
  for (int round = 0; round < 300; ++round) {
    const float x0 = rng.uniform(-30, 90), y0 = rng.uniform(-30, 80);
    const float x1 = rng.uniform(-30, 90), y1 = rng.uniform(-30, 80);
    const float width = rng.uniform(0, 6);
    Canvas fast = noisy_canvas(rng);
    Canvas plain = fast;
    draw_line(fast, x0, y0, x1, y1, width, 0xABCDEF);
    canvas_reference::draw_line(plain, x0, y0, x1, y1, width, 0xABCDEF);
    ASSERT_EQ(fast.pixels, plain.pixels) << "round " << round;
  }
  // Strokes as long and as wide as the figures', whose discs are gathered into
  // runs row by row, and the ink outlines of polygons (discs of radius 1).
  for (int round = 0; round < 120; ++round) {
    const float x0 = rng.uniform(-40, 340), y0 = rng.uniform(-40, 200);
    const float length = rng.uniform(0, 160), angle = rng.uniform(0, 6.3f);
    const float width = rng.uniform(1.4f, 14);
    Canvas fast = noisy_canvas(rng, 300, 160);
    Canvas plain = fast;
    const float x1 = x0 + length * std::cos(angle), y1 = y0 + length * std::sin(angle);
    draw_line(fast, x0, y0, x1, y1, width, 0x2C2A33);
    canvas_reference::draw_line(plain, x0, y0, x1, y1, width, 0x2C2A33);
    ASSERT_EQ(fast.pixels, plain.pixels) << "long stroke, round " << round;

    const PointF quad[] = {{x0, y0}, {x1, y1}, {x1 + 11.3f, y1 + 17.1f}, {x0 - 5.5f, y0 + 9.25f}};
    fill_polygon_outlined(fast, quad, 0x3C2A22);
    fill_polygon(plain, quad, 0x3C2A22);
    for (size_t e = 0; e < 4; ++e) {
      const PointF& a = quad[e];
      const PointF& b = quad[(e + 1) % 4];
      canvas_reference::draw_line(plain, a.x, a.y, b.x, b.y, 2.0f, INK);
    }
    ASSERT_EQ(fast.pixels, plain.pixels) << "outline, round " << round;
  }
  // Far-off ends: only the stamps near the canvas are visited, with the same result.
  const float far[][5] = {{-1e6f, 10.3f, 1e6f, 30.7f, 3},
                          {30, -5e5f, 31, 5e5f, 1},
                          {5e5f, 5e5f, -5e5f, -5e5f, 4},
                          {-1e6f, 100, 1e6f, 120, 3}};
  for (const auto& f : far) {
    Canvas fast = noisy_canvas(rng);
    Canvas plain = fast;
    draw_line(fast, f[0], f[1], f[2], f[3], f[4], 0x00FF00);
    canvas_reference::draw_line(plain, f[0], f[1], f[2], f[3], f[4], 0x00FF00);
    ASSERT_EQ(fast.pixels, plain.pixels) << f[0] << "," << f[1];
  }
}

TEST(FastMatchesReference, Blits) {
  Rng rng{5};
  const float opacities[] = {1.0f, 0.5f, 0.003f, 1.7f, 0.0f, -1.0f};
  for (int round = 0; round < 240; ++round) {
    const Picture picture =
        noisy_picture(rng, uint32_t(rng.between(1, 40)), uint32_t(rng.between(1, 30)));
    const int32_t x = rng.between(-30, 60), y = rng.between(-20, 45);
    const float opacity = opacities[round % 6];
    const bool additive = round % 12 >= 6;
    Canvas fast = noisy_canvas(rng);
    Canvas plain = fast;
    blit(fast, picture, x, y, opacity, additive);
    canvas_reference::blit(plain, picture, x, y, opacity, additive);
    ASSERT_EQ(fast.pixels, plain.pixels) << "round " << round;

    const int32_t w = rng.between(-1, 90), h = rng.between(-1, 70);
    blit_scaled(fast, picture, x, y, w, h);
    canvas_reference::blit_scaled(plain, picture, x, y, w, h);
    ASSERT_EQ(fast.pixels, plain.pixels) << "scaled, round " << round;
  }
}

// At opacity 1 the blend runs in integers; every (alpha, source, canvas)
// triple of the red channel is compared with the float rule.
TEST(FastMatchesReference, UnitOpacityBlitOverEveryTriple) {
  Picture picture{std::vector<uint8_t>(256 * 256 * 4), 256, 256};
  for (uint32_t v = 0; v < 256; ++v) {
    for (uint32_t u = 0; u < 256; ++u) {
      uint8_t* px = &picture.rgba[(v * 256 + u) * 4];
      px[0] = uint8_t(u);
      px[1] = uint8_t(255 - u);
      px[2] = uint8_t(u ^ 0x5A);
      px[3] = uint8_t(v);
    }
  }
  for (uint32_t p = 0; p < 256; ++p) {
    Canvas fast = make_canvas(256, 256);
    for (uint32_t& px : fast.pixels) px = (p << 16) | ((p ^ 0xA5) << 8) | (255 - p) | 0xAB000000;
    Canvas plain = fast;
    blit(fast, picture, 0, 0, 1.0f, false);
    canvas_reference::blit(plain, picture, 0, 0, 1.0f, false);
    ASSERT_EQ(fast.pixels, plain.pixels) << "canvas value " << p;
  }
}

}  // namespace
