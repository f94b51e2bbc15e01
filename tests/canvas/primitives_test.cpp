// Pixel rules of the canvas primitives, checked at chosen pixels and by counts of changed pixels.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>
#include <vector>

#include "render/canvas/canvas.h"

namespace {

// No top byte is set, so pixels that received this colour compare equal to it directly.
constexpr uint32_t PAINT = 0x336699;

// Counts pixels exactly equal to the colour over the whole canvas. Blended pixels that only come
// close are not counted.
size_t count_of(const Canvas& canvas, uint32_t colour) {
  size_t n = 0;
  for (uint32_t p : canvas.pixels) n += p == colour;
  return n;
}

// Row-major index y * width + x, with no bounds check, so callers pass only coordinates inside the
// canvas.
uint32_t at(const Canvas& canvas, uint32_t x, uint32_t y) {
  return canvas.pixels[size_t(y) * canvas.width + x];
}

// Tightly packed RGBA, four bytes per pixel, every pixel the same.
Picture solid_picture(uint32_t w, uint32_t h, uint8_t r, uint8_t g, uint8_t b, uint8_t a) {
  Picture picture{std::vector<uint8_t>(size_t(w) * h * 4), w, h};
  for (size_t i = 0; i < size_t(w) * h; ++i) {
    picture.rgba[i * 4 + 0] = r;
    picture.rgba[i * 4 + 1] = g;
    picture.rgba[i * 4 + 2] = b;
    picture.rgba[i * 4 + 3] = a;
  }
  return picture;
}

// trunc_i32 drops the fraction toward zero and saturates at the int32_t limits, and NaN becomes 0.
// 2147483520 is exact as a float and just below 2^31, so it comes back unchanged.
TEST(TruncI32, SaturatesTowardZeroAndNaNIsZero) {
  const float inf = std::numeric_limits<float>::infinity();
  const struct {
    float in;
    int32_t out;
  } cases[] = {{2.9f, 2},
               {-2.9f, -2},
               {-0.7f, 0},
               {NAN, 0},
               {1e10f, INT32_MAX},
               {-1e10f, INT32_MIN},
               {inf, INT32_MAX},
               {-inf, INT32_MIN},
               {-2147483648.0f, INT32_MIN},
               {2147483520.0f, 2147483520}};
  for (const auto& c : cases) EXPECT_EQ(trunc_i32(c.in), c.out) << c.in;
}

// A 4 x 3 canvas has 12 pixels. Each of the four coordinates is one step off an edge, so no write
// lands and all 12 stay 0.
TEST(SinglePixels, ClipAndBlendWithTheCanvasRounding) {
  Canvas canvas = make_canvas(4, 3);
  for (auto [x, y] : {std::pair{-1, 0}, {4, 0}, {0, -1}, {0, 3}}) {
    put_pixel(canvas, x, y, PAINT);
    blend_point(canvas, x, y, PAINT, 1.0f);
  }
  EXPECT_EQ(count_of(canvas, 0), 12u);
  put_pixel(canvas, 3, 2, 0xFF102030);  // the top byte never reaches the canvas
  EXPECT_EQ(at(canvas, 3, 2), 0x102030u);
  // (0x33 - 0) * 0.5 = 25.5 rounds away from zero; NaN and 0 leave the pixel alone.
  blend_point(canvas, 1, 1, PAINT, 0.5f);
  // Red 0x33 * 0.5 = 25.5 rounds up to 26 (0x1A). Green 0x66 * 0.5 = 51 (0x33). Blue 0x99 * 0.5 =
  // 76.5 rounds up to 77 (0x4D).
  EXPECT_EQ(at(canvas, 1, 1), 0x1A334Du);
  blend_point(canvas, 1, 1, 0xFFFFFF, NAN);
  blend_point(canvas, 1, 1, 0xFFFFFF, -3.0f);
  EXPECT_EQ(at(canvas, 1, 1), 0x1A334Du);
  // Alpha 7 clamps to 1, so the pixel becomes exactly PAINT.
  blend_point(canvas, 2, 1, PAINT, 7.0f);
  EXPECT_EQ(at(canvas, 2, 1), PAINT);
}

TEST(FillRect, ClipsToTheCanvas) {
  const struct {
    int32_t x, y, w, h;
    size_t painted;
  } cases[] = {
      {-10, -10, 20, 20, 100},  // only the top-left 10 x 10
      {0, 0, 0, 5, 0},
      {0, 0, 5, -1, 0},                                 // empty and negative sizes
      {955, 535, 10, 10, 25},                           // bottom-right corner
      {-5, 10, 2000, 1, 960},                           // one whole row
      {0, 0, 960, 540, 518400},                         // the whole canvas
      {INT32_MIN, INT32_MIN, INT32_MAX, INT32_MAX, 0},  // ends at -1, no wrap-around
      {INT32_MAX - 1, 0, INT32_MAX, 1, 0},              // starts far right
      {960, 0, 5, 5, 0},
      {0, 540, 5, 5, 0},  // just past the edges
  };
  // Each case starts from a fresh 960 x 540 canvas, as the whole-canvas case of 518400 pixels
  // shows.
  for (const auto& c : cases) {
    Canvas canvas = make_canvas();
    fill_rect(canvas, c.x, c.y, c.w, c.h, PAINT);
    EXPECT_EQ(count_of(canvas, PAINT), c.painted) << c.x << "," << c.y << " " << c.w << "x" << c.h;
  }
  Canvas canvas = make_canvas();
  fill_rect(canvas, -10, -10, 20, 20, 0xFF336699);  // the top byte is never written
  EXPECT_EQ(at(canvas, 9, 9), PAINT);
  // A rectangle 20 wide starting at -10 covers columns -10 to 9, so column 10 and row 10 stay
  // clear.
  EXPECT_EQ(at(canvas, 10, 9), 0u);
  EXPECT_EQ(at(canvas, 9, 10), 0u);
}

TEST(OutlineRect, LeavesTheInteriorAlone) {
  Canvas canvas = make_canvas();
  // The outer box is 484 x 214, 2 thick. The painted count is the outer area minus the untouched
  // 480 x 210 interior.
  outline_rect(canvas, 238, 178, 484, 214, 2, PAINT);
  EXPECT_EQ(count_of(canvas, PAINT), size_t(484 * 214 - 480 * 210));
  // The interior runs from column 240 to 719 and from row 180 to 389. Columns 239 and 720 are the
  // innermost border pixels.
  for (uint32_t y = 180; y <= 389; ++y) {
    EXPECT_EQ(at(canvas, 240, y), 0u);
    EXPECT_EQ(at(canvas, 719, y), 0u);
    EXPECT_EQ(at(canvas, 239, y), PAINT);
    EXPECT_EQ(at(canvas, 720, y), PAINT);
  }
}

TEST(DrawPanel, InkBorderAroundTheFill) {
  Canvas canvas = make_canvas(40, 40);
  draw_panel(canvas, 5, 5, 10, 8, PAINT);
  // A 10 x 8 panel with a 6 x 4 fill leaves an ink border 2 thick: 80 - 24 = 56 ink pixels.
  EXPECT_EQ(count_of(canvas, INK), size_t(10 * 8 - 6 * 4));
  EXPECT_EQ(count_of(canvas, PAINT), size_t(6 * 4));
  Canvas narrow = make_canvas(40, 40);
  // At width 3 a 2-pixel inset on each side leaves no width, so the whole 3 x 8 panel is ink.
  draw_panel(narrow, 5, 5, 3, 8, PAINT);  // the inset fill is empty
  EXPECT_EQ(count_of(narrow, INK), size_t(3 * 8));
  EXPECT_EQ(count_of(narrow, PAINT), 0u);
}

TEST(FillDisc, TestsPixelCentres) {
  Canvas canvas = make_canvas(32, 32);
  // Pixel centres sit at whole coordinates plus 0.5. All four centres around (10, 10) are
  // sqrt(0.5) ≈ 0.707 away, beyond the radius.
  fill_disc(canvas, 10.0f, 10.0f, 0.5f, PAINT);  // four centres, each 0.707 away
  EXPECT_EQ(count_of(canvas, PAINT), 0u);
  fill_disc(canvas, 10.5f, 10.5f, 0.5f, PAINT);
  EXPECT_EQ(count_of(canvas, PAINT), 1u);
  EXPECT_EQ(at(canvas, 10, 10), PAINT);

  Canvas zero = make_canvas(32, 32);
  fill_disc(zero, 3.5f, 4.5f, 0.0f, PAINT);  // radius 0 on a centre: that pixel only
  // With radius 0, a centre between pixel centres covers none, so only the first call paints.
  fill_disc(zero, 20.25f, 4.5f, 0.0f, PAINT);
  EXPECT_EQ(count_of(zero, PAINT), 1u);
  EXPECT_EQ(at(zero, 3, 4), PAINT);
}

TEST(FillRing, ThickerThanItsRadiusIsADisc) {
  Canvas ring = make_canvas(64, 64);
  Canvas disc = make_canvas(64, 64);
  // Thickness 15 over radius 12 reaches past the middle, so the ring must match the disc pixel for
  // pixel.
  fill_ring(ring, 30.3f, 29.8f, 12.0f, 15.0f, PAINT);
  fill_disc(disc, 30.3f, 29.8f, 12.0f, PAINT);
  EXPECT_EQ(ring.pixels, disc.pixels);

  Canvas thin = make_canvas(64, 64);
  fill_ring(thin, 32.0f, 32.0f, 10.0f, 2.0f, PAINT);
  EXPECT_EQ(at(thin, 32, 32), 0u);     // the hole
  // Pixel (32, 23) has its centre at (32.5, 23.5), 8.51 from the middle. That lies in the band
  // from 10 - 2 = 8 to 10.
  EXPECT_EQ(at(thin, 32, 23), PAINT);  // centre distance 8.5, inside the band
}

TEST(Glow, WeightAtTheCentreIsTheStrength) {
  Canvas canvas = make_canvas(200, 200);
  glow(canvas, 100.0f, 100.0f, 50.0f, 0xFFFFFF, 0.25f);
  // 63.75 rounds to 64 = 0x40 on each channel of black.
  EXPECT_EQ(at(canvas, 100, 100), 0x404040u);  // 255 * 0.25 = 63.75
  EXPECT_EQ(at(canvas, 150, 100), 0u);         // weight 0 at the rim
  EXPECT_EQ(at(canvas, 100, 49), 0u);          // outside the box

  Canvas strong = make_canvas(200, 200);
  glow(strong, 100.0f, 100.0f, 50.0f, PAINT, 2.0f);  // a flat-topped core
  EXPECT_EQ(at(strong, 100, 100), PAINT);
  // Strength 2 pushes weights above 1 near the centre, and those are clamped. Five pixels out of
  // 50 gives 0.9^2 * 2 = 1.62, so the pixel is pure PAINT.
  EXPECT_EQ(at(strong, 105, 100), PAINT);  // (1 - 0.1)^2 * 2 > 1
}

TEST(BlendRect, ClampsAlphaAndRoundsHalvesAwayFromZero) {
  Canvas base = make_canvas(50, 50);
  fill_rect(base, 0, 0, 50, 50, 0x010203);

  Canvas over = base;
  blend_rect(over, 5, 5, 20, 20, PAINT, 1.5f);
  Canvas opaque = base;
  fill_rect(opaque, 5, 5, 20, 20, PAINT);
  // Alpha 1.5 clamps to 1, which must equal an opaque fill exactly.
  EXPECT_EQ(over.pixels, opaque.pixels);

  // Negative, zero and NaN alpha must all leave the canvas untouched.
  for (float alpha : {-1.0f, 0.0f, NAN}) {
    Canvas none = base;
    blend_rect(none, 5, 5, 20, 20, PAINT, alpha);
    EXPECT_EQ(none.pixels, base.pixels) << alpha;
  }

  // Black at 0.5 over 1, 2, 3: 0.5, 1.0, 1.5 round to 1, 1, 2 (not to even).
  Canvas half = base;
  blend_rect(half, 0, 0, 50, 50, 0x000000, 0.5f);
  EXPECT_EQ(at(half, 7, 7), 0x010102u);
  // Rounding to even would turn 0.5 into 0 and give 0x000102. Every one of the 2500 pixels must
  // show 0x010102.
  EXPECT_EQ(count_of(half, 0x010102), 2500u);
}

TEST(FillPolygon, HalfOpenScanLines) {
  Canvas canvas = make_canvas(40, 40);
  const PointF collinear[] = {{2, 2}, {12, 12}, {22, 22}};
  // Three points on one line enclose no area, so nothing is filled.
  fill_polygon(canvas, collinear, PAINT);
  EXPECT_EQ(count_of(canvas, PAINT), 0u);

  // The right vertex lies on row 10's scan line y = 10.5: counted once, so the
  // row runs from the left edge to the vertex.
  const PointF triangle[] = {{10, 5.5f}, {20, 10.5f}, {10, 15.5f}};
  fill_polygon(canvas, triangle, PAINT);
  for (uint32_t x = 0; x < 40; ++x)
    EXPECT_EQ(at(canvas, x, 10), x >= 10 && x < 20 ? PAINT : 0u) << x;

  Canvas square = make_canvas(40, 40);
  const PointF box[] = {{4, 4}, {14, 4}, {14, 9}, {4, 9}};
  fill_polygon(square, box, PAINT);
  // Scan lines at y + 0.5 fall inside [4, 9) for rows 4 to 8. Columns 4 to 13 have centres inside
  // [4, 14), so 5 * 10 = 50 pixels.
  EXPECT_EQ(count_of(square, PAINT), 50u);  // rows 4..8, columns 4..13
}

TEST(FillPolygon, NaNAndFarVerticesAreHarmless) {
  Canvas canvas = make_canvas(40, 40);
  const PointF odd[] = {{NAN, 3}, {1e30f, NAN}, {-1e30f, 20}, {20, 1e30f}, {NAN, NAN}};
  // The test only asks that NaN and huge coordinates, an empty span and a single vertex return
  // without a crash. The pixels drawn are not checked.
  fill_polygon_outlined(canvas, odd, PAINT);
  const PointF none[] = {{5, 5}};
  fill_polygon(canvas, std::span<const PointF>(none, size_t(0)), PAINT);
  fill_polygon(canvas, none, PAINT);
  SUCCEED();
}

TEST(Blit, AdditiveSaturatesAndAlphaZeroIsNeverWritten) {
  Canvas canvas = make_canvas(20, 20);
  fill_rect(canvas, 0, 0, 20, 20, 0x808080);
  const Canvas grey = canvas;
  const Picture white = solid_picture(13, 9, 255, 255, 255, 255);
  blit(canvas, white, 2, 3, 1.0f, true);
  // Additive white on 0x808080 saturates each channel at 255, so all 13 * 9 covered pixels become
  // 0xFFFFFF.
  EXPECT_EQ(count_of(canvas, 0xFFFFFF), size_t(13 * 9));

  for (bool additive : {false, true}) {
    Canvas untouched = grey;
    blit(untouched, white, 2, 3, 0.0f, additive);
    blit(untouched, white, 2, 3, NAN, additive);
    // An alpha of 0 in the picture means nothing is written, even at opacity 5.
    blit(untouched, solid_picture(13, 9, 255, 0, 0, 0), 2, 3, 5.0f, additive);
    EXPECT_EQ(untouched.pixels, grey.pixels) << additive;
  }

  Canvas half = grey;
  blit(half, solid_picture(3, 3, 0, 0, 255, 255), 0, 0, 0.5f, false);
  // Red and green: 128 * 0.5 = 64 (0x40). Blue: 191.5 rounds away to 192 (0xC0).
  EXPECT_EQ(at(half, 1, 1), 0x4040C0u);  // 128 * 0.5 = 64; (255 - 128) * 0.5 + 128 = 191.5
}

TEST(BlitScaled, NearestNeighbourBlocks) {
  Picture picture = solid_picture(2, 2, 0, 0, 0, 255);
  const uint8_t colours[4][3] = {{255, 0, 0}, {0, 255, 0}, {0, 0, 255}, {9, 9, 9}};
  for (int i = 0; i < 4; ++i) {
    for (int c = 0; c < 3; ++c) picture.rgba[i * 4 + c] = colours[i][c];
  }
  Canvas canvas = make_canvas(8, 8);
  // A 2 x 2 picture drawn as 4 x 4 at (1, 1) turns each source pixel into a 2 x 2 block.
  blit_scaled(canvas, picture, 1, 1, 4, 4);
  const uint32_t expected[4] = {0xFF0000, 0x00FF00, 0x0000FF, 0x090909};
  for (uint32_t y = 0; y < 8; ++y) {
    for (uint32_t x = 0; x < 8; ++x) {
      const bool inside = x >= 1 && x < 5 && y >= 1 && y < 5;
      // The block index ((y - 1) / 2) * 2 + (x - 1) / 2 maps, for example, pixel (4, 2) to source
      // 0 * 2 + 1 = 1, which is green.
      const uint32_t want = inside ? expected[((y - 1) / 2) * 2 + (x - 1) / 2] : 0u;
      EXPECT_EQ(at(canvas, x, y), want) << x << "," << y;
    }
  }
  const Canvas before = canvas;
  blit_scaled(canvas, picture, 0, 0, 0, 4);
  blit_scaled(canvas, Picture{}, 0, 0, 4, 4);
  // A zero width, an empty picture and a fully transparent picture must each leave the canvas as
  // it was.
  blit_scaled(canvas, solid_picture(2, 2, 255, 255, 255, 0), 0, 0, 8, 8);
  EXPECT_EQ(canvas.pixels, before.pixels);
}

TEST(Blits, ShortPictureBytesAreNeverRead) {
  Canvas canvas = make_canvas(16, 16);
  Picture broken = solid_picture(4, 4, 255, 255, 255, 255);
  // 20 bytes is fewer than the 4 * 4 * 4 = 64 the size calls for, so both blits must skip the
  // picture and leave all 256 pixels 0.
  broken.rgba.resize(20);
  blit(canvas, broken, 0, 0, 1.0f, false);
  blit_scaled(canvas, broken, 0, 0, 16, 16);
  EXPECT_EQ(count_of(canvas, 0), 256u);
}

TEST(NaNCoordinates, BecomeZeroOrDrawNothing) {
  Canvas canvas = make_canvas(16, 16);
  fill_disc(canvas, NAN, 5, 3, PAINT);
  fill_ring(canvas, 5, NAN, 3, 1, PAINT);
  fill_ellipse(canvas, 5, 5, NAN, 3, PAINT);
  glow(canvas, NAN, 5, 4, PAINT, 1);
  draw_line(canvas, 3, 3, 8, 8, NAN, PAINT);  // NaN width is a thin line
  // Six is what a thin diagonal covers from column 3 to 8 inclusive, so the NaN-centred shapes add
  // no exact PAINT pixels.
  EXPECT_EQ(count_of(canvas, PAINT), 6u);
  Canvas thin = make_canvas(16, 16);
  // NaN x truncates to 0 and y 5.5 to 5 at both ends, so the line is a single pixel.
  draw_line(thin, NAN, 5.5f, NAN, 5.5f, 1, PAINT);  // both stamps truncate to (0, 5)
  EXPECT_EQ(count_of(thin, PAINT), 1u);
  EXPECT_EQ(at(thin, 0, 5), PAINT);
}

// A line to or from infinity has two billion stamps. Stamp 0 lies at start + inf * 0,
// NaN, so column (or row) 0; later stamps from a finite start are at infinity, and
// from an infinite start they stay NaN while the other axis moves on.
TEST(DrawLine, InfiniteEndsStampWhereNaNTruncatesToZero) {
  const struct {
    float x0, y0, x1, y1, width;
    uint32_t left, top, right, bottom;  // the one painted block, inclusive; none when left > right
  } cases[] = {
      {7, 5, INFINITY, 5, 1, 0, 5, 0, 5},        {4, 3, 4, -INFINITY, 1, 4, 0, 4, 0},
      {INFINITY, 2, 5, 9, 1, 0, 2, 0, 9},        {INFINITY, 2, -INFINITY, 7, 1, 0, 2, 0, 7},
      {INFINITY, 2, 5, 100, 1, 0, 2, 0, 15},     {3, -INFINITY, 12, INFINITY, 1, 3, 0, 12, 0},
      {INFINITY, INFINITY, 1, 2, 1, 0, 0, 0, 0}, {7, 5, INFINITY, 5, 4, 1, 0, 0, 0},
      {INFINITY, 2, 5, 9, 4, 1, 0, 0, 0},
  };
  for (const auto& c : cases) {
    Canvas canvas = make_canvas(16, 16);
    draw_line(canvas, c.x0, c.y0, c.x1, c.y1, c.width, PAINT);
    // A block is counted from its inclusive corners. Cases with left > right, such as 1 > 0,
    // expect nothing painted.
    const size_t block = c.left > c.right ? 0 : (c.right - c.left + 1) * (c.bottom - c.top + 1);
    EXPECT_EQ(count_of(canvas, PAINT), block) << c.x0 << "," << c.y0 << " " << c.x1 << "," << c.y1;
    if (block) {
      EXPECT_EQ(at(canvas, c.right, c.bottom), PAINT) << c.x0 << "," << c.y0;
    }
  }
}

TEST(DrawLine, ThinAndThickStamps) {
  Canvas canvas = make_canvas(20, 20);
  draw_line(canvas, 2.5f, 3.5f, 12.5f, 3.5f, 1.0f, PAINT);
  EXPECT_EQ(count_of(canvas, PAINT), 11u);  // columns 2..12 of row 3
  Canvas dot = make_canvas(20, 20);
  // A zero-length line of width 3 at a pixel centre stamps one disc, covering a 3 x 3 block of 9
  // pixels.
  draw_line(dot, 5.5f, 5.5f, 5.5f, 5.5f, 3.0f, PAINT);  // zero length: one disc
  EXPECT_EQ(count_of(dot, PAINT), 9u);
}

// A primitive lying wholly inside the canvas's hidden part draws nothing; one
// reaching out of it draws in full, the hidden pixels too.
TEST(HiddenPart, OnlyShapesWhollyInsideAreLeftUndrawn) {
  const Picture square = solid_picture(6, 6, 10, 20, 30, 255);
  using Draw = void (*)(Canvas&, float);  // draws a shape whose left edge is at x
  const std::pair<const char*, Draw> shapes[] = {
      {"rect", [](Canvas& c, float x) { fill_rect(c, int32_t(x), 20, 6, 6, PAINT); }},
      {"disc", [](Canvas& c, float x) { fill_disc(c, x + 3.0f, 23.0f, 3.0f, PAINT); }},
      {"ring", [](Canvas& c, float x) { fill_ring(c, x + 3.0f, 23.0f, 3.0f, 1.0f, PAINT); }},
      {"ellipse",
       [](Canvas& c, float x) { fill_ellipse(c, x + 3.0f, 23.0f, 3.0f, 2.0f, PAINT); }},
      {"glow", [](Canvas& c, float x) { glow(c, x + 3.0f, 23.0f, 3.0f, PAINT, 1.0f); }},
      {"soft disc",
       [](Canvas& c, float x) { soft_disc(c, x + 3.0f, 23.0f, 3.0f, PAINT, 1.0f); }},
      {"blend", [](Canvas& c, float x) { blend_rect(c, int32_t(x), 20, 6, 6, PAINT, 0.5f); }},
      {"thin line",
       [](Canvas& c, float x) { draw_line(c, x, 22.5f, x + 5.0f, 22.5f, 1.0f, PAINT); }},
      {"thick line",
       [](Canvas& c, float x) { draw_line(c, x + 2.0f, 23.0f, x + 4.0f, 23.0f, 3.0f, PAINT); }},
      {"polygon", [](Canvas& c, float x) {
         const PointF tri[] = {{x, 20.0f}, {x + 6.0f, 20.0f}, {x + 3.0f, 26.0f}};
         fill_polygon_outlined(c, tri, PAINT);
       }}};
  for (const auto& [name, draw] : shapes) {
    // The hidden part spans columns 10 to 49. At x = 9 each shape reaches one column past its left
    // edge.
    for (const float x : {30.0f, 14.0f, 9.0f}) {  // deep inside, at the edge, reaching out
      Canvas canvas = make_canvas(60, 50);
      canvas.hidden = {10, 10, 40, 30};
      draw(canvas, x);
      Canvas plain = make_canvas(60, 50);
      draw(plain, x);
      const bool inside = x >= 14.0f;
      if (inside) {
        // A shape wholly inside the hidden part must leave every pixel 0, even though the pixels
        // under it are visible in the plain canvas.
        EXPECT_EQ(count_of(canvas, 0), canvas.pixels.size()) << name << " at " << x;
      } else {
        // Once any pixel falls outside the hidden part, the shape draws exactly as on a canvas
        // with no hidden part.
        EXPECT_EQ(canvas.pixels, plain.pixels) << name << " at " << x;
      }
    }
  }
  Canvas canvas = make_canvas(60, 50);
  canvas.hidden = {10, 10, 40, 30};
  blit(canvas, square, 20, 20, 1.0f, false);
  blit_scaled(canvas, square, 20, 20, 12, 12);
  EXPECT_EQ(count_of(canvas, 0), canvas.pixels.size());
  blit(canvas, square, 8, 20, 1.0f, false);
  // The blit at column 8 starts outside the hidden part, so all 36 pixels appear in the square's
  // colour 10, 20, 30 = 0x0A141E.
  EXPECT_EQ(count_of(canvas, 0x0A141E), 36u);
}

// A background every blend and blit shows through.
Canvas patterned(uint32_t w, uint32_t h) {
  Canvas canvas = make_canvas(w, h);
  // Multiplying by 2654435761 spreads the channel values across the canvas. The mask keeps the top
  // byte clear, as drawn pixels keep it.
  for (size_t i = 0; i < canvas.pixels.size(); ++i)
    canvas.pixels[i] = uint32_t(i * 2654435761u) & 0xFFFFFF;
  return canvas;
}

bool inside_any(const Patches& patches, uint32_t x, uint32_t y) {
  for (const Rect& r : patches.parts()) {
    // The sums are done in 64 bits, so x + w cannot overflow for rectangles near the int32_t
    // limits.
    if (int64_t(x) >= r.x && int64_t(x) < int64_t(r.x) + r.w && int64_t(y) >= r.y &&
        int64_t(y) < int64_t(r.y) + r.h) {
      return true;
    }
  }
  return false;
}

// Clipped, a primitive draws exactly its pixels inside the clip and nothing
// else; measured, it draws nothing and notes a box holding every pixel it
// would have drawn. A frame redrawn in parts relies on both.
TEST(ClipAndMeasure, PartsDrawExactlyAndMeasuresHoldEveryPixel) {
  // Alpha 160 makes the blits blend rather than overwrite.
  const Picture square = solid_picture(9, 7, 200, 40, 90, 160);
  using Draw = void (*)(Canvas&, const Picture&);
  const std::pair<const char*, Draw> shapes[] = {
      {"rect", [](Canvas& c, const Picture&) { fill_rect(c, 12, 8, 20, 15, PAINT); }},
      {"outline", [](Canvas& c, const Picture&) { outline_rect(c, 12, 8, 20, 15, 2, PAINT); }},
      {"blend", [](Canvas& c, const Picture&) { blend_rect(c, 5, 4, 30, 20, PAINT, 0.37f); }},
      {"disc", [](Canvas& c, const Picture&) { fill_disc(c, 20.3f, 15.6f, 9.2f, PAINT); }},
      {"ring", [](Canvas& c, const Picture&) { fill_ring(c, 21.0f, 14.0f, 10.0f, 2.5f, PAINT); }},
      {"ellipse",
       [](Canvas& c, const Picture&) { fill_ellipse(c, 22.0f, 16.0f, 12.5f, 6.0f, PAINT); }},
      {"glow", [](Canvas& c, const Picture&) { glow(c, 20.0f, 16.0f, 14.0f, PAINT, 0.8f); }},
      {"glow within",
       [](Canvas& c, const Picture&) {
         glow_within(c, {15, 0, 30, 20}, 20.0f, 16.0f, 14.0f, PAINT, 0.8f);
       }},
      {"glow around",
       [](Canvas& c, const Picture&) {
         glow_around(c, {18, 12, 6, 5}, 20.0f, 16.0f, 14.0f, PAINT, 0.8f);
       }},
      {"soft disc",
       [](Canvas& c, const Picture&) { soft_disc(c, 19.5f, 15.0f, 11.0f, PAINT, 0.6f); }},
      {"thin line",
       [](Canvas& c, const Picture&) { draw_line(c, 2.0f, 3.0f, 37.0f, 27.0f, 1.0f, PAINT); }},
      {"thick line",
       [](Canvas& c, const Picture&) { draw_line(c, 3.0f, 26.0f, 36.0f, 5.0f, 5.0f, PAINT); }},
      {"polygon",
       [](Canvas& c, const Picture&) {
         const PointF shape[] = {{4.0f, 4.0f}, {35.0f, 9.0f}, {28.0f, 27.0f}, {9.0f, 22.0f}};
         fill_polygon_outlined(c, shape, PAINT);
       }},
      {"points",
       [](Canvas& c, const Picture&) {
         for (int32_t i = 0; i < 40; i += 3) {
           put_pixel(c, i, i / 2 + 3, PAINT);
           blend_point(c, 39 - i, i / 2 + 5, PAINT, 0.4f);
         }
       }},
      {"blit", [](Canvas& c, const Picture& p) { blit(c, p, 13, 11, 0.7f, false); }},
      {"blit unit", [](Canvas& c, const Picture& p) { blit(c, p, 15, 9, 1.0f, false); }},
      {"blit scaled", [](Canvas& c, const Picture& p) { blit_scaled(c, p, 7, 6, 25, 17); }},
  };
  // Some clips run past the 40 x 30 canvas, for example (21, 13) with size 40 x 40.
  const Rect clips[] = {{16, 10, 9, 7}, {0, 0, 18, 40}, {21, 13, 40, 40}, {30, 2, 3, 25}};
  for (const auto& [name, draw] : shapes) {
    const Canvas background = patterned(40, 30);
    Canvas plain = background;
    draw(plain, square);
    Canvas measured = background;
    measured.measuring = true;
    draw(measured, square);
    // While measuring, the shape must not change a single pixel.
    EXPECT_EQ(measured.pixels, background.pixels) << name << " drew while measured";
    for (uint32_t y = 0; y < 30; ++y) {
      for (uint32_t x = 0; x < 40; ++x) {
        // Every pixel the plain draw changed must lie in some touched part. The parts may cover
        // more than that.
        if (at(plain, x, y) != at(background, x, y)) {
          ASSERT_TRUE(inside_any(measured.touched, x, y)) << name << " at " << x << ", " << y;
        }
      }
    }
    for (const Rect& clip : clips) {
      Canvas part = background;
      part.clip = clip;
      draw(part, square);
      for (uint32_t y = 0; y < 30; ++y) {
        for (uint32_t x = 0; x < 40; ++x) {
          const bool in = int32_t(x) >= clip.x && int32_t(x) < clip.x + clip.w &&
                          int32_t(y) >= clip.y && int32_t(y) < clip.y + clip.h;
          // Inside the clip the pixel must match the plain draw, and outside it must still be the
          // background.
          ASSERT_EQ(at(part, x, y), at(in ? plain : background, x, y))
              << name << " clipped to " << clip.x << ", " << clip.y << " at " << x << ", " << y;
        }
      }
    }
  }
}

// Added rectangles end up in parts that never overlap, at most four of them,
// holding every pixel added.
TEST(Patches, HoldEveryRectangleInAFewDisjointParts) {
  // The zero-width rectangle (0, 0, 0, 7) adds no pixels, so the loops below never visit it.
  const Rect added[] = {{0, 0, 10, 10},  {5, 5, 10, 10},   {100, 0, 5, 5}, {200, 200, 3, 3},
                        {300, 10, 4, 4}, {400, 400, 1, 1}, {0, 0, 0, 7},   {102, 2, 20, 1}};
  Patches patches;
  for (const Rect& r : added) patches.add(r);
  EXPECT_LE(patches.count, Patches::MOST);
  for (const Rect& r : added) {
    for (int32_t y = r.y; y < r.y + r.h; ++y) {
      for (int32_t x = r.x; x < r.x + r.w; ++x) {
        EXPECT_TRUE(inside_any(patches, uint32_t(x), uint32_t(y))) << x << ", " << y;
      }
    }
  }
  const auto parts = patches.parts();
  for (size_t i = 0; i < parts.size(); ++i) {
    for (size_t j = i + 1; j < parts.size(); ++j) {
      const Rect& a = parts[i];
      const Rect& b = parts[j];
      // Half-open intervals: rectangles that only share an edge do not count as overlapping.
      const bool overlap = a.x < b.x + b.w && b.x < a.x + a.w && a.y < b.y + b.h && b.y < a.y + a.h;
      EXPECT_FALSE(overlap) << i << " and " << j;
    }
  }
}

}  // namespace
