// Prop and station icons: scaling with fixed outlines, the shape table, hold marks.
#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <string_view>

#include "render/canvas/canvas.h"
#include "render/icons.h"
#include "sim/content.h"

namespace {

// Every canvas is first filled with BACKDROP, so any pixel that differs from it was painted by the
// icon under test.
constexpr uint32_t BACKDROP = 0x102030;
// The hold tests require every pixel that differs between the held and plain station icons to be
// this colour.
constexpr uint32_t HOLD_RED = 0xA8261E;

// The default 120 x 120 canvas leaves room for a 44 px shape centred at 60, whose reach is int(44
// * 28 / 44) + 2 = 30 px on each side.
Canvas backdrop_canvas(uint32_t w = 120, uint32_t h = 120) {
  Canvas canvas = make_canvas(w, h);
  fill_rect(canvas, 0, 0, int32_t(w), int32_t(h), BACKDROP);
  return canvas;
}

// Pixels are stored row-major, so the index is y * width + x; there is no bounds check, so callers
// keep x and y inside the canvas.
uint32_t pixel(const Canvas& c, int32_t x, int32_t y) { return c.pixels[size_t(y) * c.width + size_t(x)]; }

TEST(PropIcons, SmallIconsKeepOutlinesAndMinimumSizes) {
  // The hat at 22 px: its brim would be 3.5 px tall but never falls below 4.
  Canvas hat = backdrop_canvas();
  draw_prop(hat, 4, 50.0f, 50.0f, 22.0f);
  // Rows 52 to 55 are ink and rows 51 and 56 are backdrop at x 40, so the brim is exactly 4 px
  // tall rather than 3.5 rounded down.
  for (int32_t y = 52; y <= 55; ++y) EXPECT_EQ(pixel(hat, 40, y), INK) << "brim row " << y;
  EXPECT_EQ(pixel(hat, 40, 51), BACKDROP);
  EXPECT_EQ(pixel(hat, 40, 56), BACKDROP);

  // The dove's eye keeps radius 1.2 at half size: a plus of five ink pixels.
  Canvas dove = backdrop_canvas();
  draw_prop(dove, 0, 50.0f, 50.0f, 22.0f);
  const uint32_t base = prop_record(0).colour;
  // The centre and its four edge neighbours are at distance 0 or 1, inside radius 1.2; the four
  // diagonals, at about 1.41, keep the body colour.
  for (auto [x, y] : {std::pair{56, 45}, {55, 45}, {57, 45}, {56, 44}, {56, 46}}) {
    EXPECT_EQ(pixel(dove, x, y), INK) << x << "," << y;
  }
  for (auto [x, y] : {std::pair{55, 44}, {57, 44}, {55, 46}, {57, 46}}) {
    EXPECT_EQ(pixel(dove, x, y), base) << x << "," << y;
  }
}

TEST(PropIcons, KeysChooseShapesWithoutRegardToCase) {
  struct Case {
    std::string_view key;
    uint8_t shape;
  };
  // Unknown keys hash: "a" is 7 * 31 + 97 = 314, so 314 mod 5 = 4 picks the bottle.
  const Case cases[] = {{"dove", 0},   {"Dove", 0},   {"PIGEON", 0},  {"umbrella", 24},
                        {"a", 11},     {"A", 11},     {"b", 7},       {"c", 8},
                        {"", 9},       {"ball", 10},  {"musicbox", 19}};
  // "Dove" and "PIGEON" give the same shape as "dove", and "A" gives the same as "a", so both the
  // table lookup and the hash fallback ignore case.
  for (const Case& c : cases) EXPECT_EQ(prop_shape(c.key), c.shape) << c.key;
}

TEST(PropIcons, PropsWithoutARecordDrawTheGreyCase) {
  Canvas keyless = backdrop_canvas();
  // Prop 25 must match the case shape in KEYLESS_PROP_COLOUR pixel for pixel; the probe at (40,
  // 55) confirms that the fill is actually painted.
  draw_prop(keyless, 25, 50.0f, 50.0f, 44.0f);
  Canvas grey_case = backdrop_canvas();
  draw_prop_shape(grey_case, PROP_SHAPE_CASE, KEYLESS_PROP_COLOUR, 50.0f, 50.0f, 44.0f);
  EXPECT_EQ(keyless.pixels, grey_case.pixels);
  EXPECT_EQ(pixel(keyless, 40, 55), KEYLESS_PROP_COLOUR);
}

// Every shape stays inside its reference box at 44 and at half size, and draws something.
TEST(PropIcons, EveryShapeDrawsInsideItsBox) {
  for (float size : {44.0f, 22.0f}) {
    // At 44 px the reach is 28 + 2 = 30; at 22 px it is int(14.0) + 2 = 16.
    const int32_t reach = int32_t(size * 28.0f / 44.0f) + 2;  // widest offsets plus outlines
    for (uint8_t shape = 0; shape < PROP_SHAPE_COUNT; ++shape) {
      Canvas canvas = backdrop_canvas();
      draw_prop_shape(canvas, shape, 0x7A4A6B, 60.0f, 60.0f, size);
      int32_t changed = 0;
      for (int32_t y = 0; y < 120; ++y) {
        for (int32_t x = 0; x < 120; ++x) {
          if (pixel(canvas, x, y) == BACKDROP) continue;
          ++changed;
          EXPECT_LE(std::abs(x - 60), reach) << "shape " << int(shape) << " size " << size;
          EXPECT_LE(std::abs(y - 60), reach) << "shape " << int(shape) << " size " << size;
        }
      }
      // Requiring more than 20 changed pixels rejects a shape that draws nothing, or only a dot.
      EXPECT_GT(changed, 20) << "shape " << int(shape);
    }
  }
}

TEST(StationIcons, HoldMarksLieBetweenTenAndFourteenBelowTheCentre) {
  constexpr int32_t CX = 40;
  constexpr int32_t CY = 30;
  // Each station is drawn twice at the same centre, unheld and held, so the pixels that differ are
  // exactly the hold marks.
  for (uint8_t station = 0; station < 6; ++station) {
    Canvas plain = backdrop_canvas(80, 60);
    draw_station_icon(plain, station, float(CX), float(CY), false);
    Canvas held = backdrop_canvas(80, 60);
    draw_station_icon(held, station, float(CX), float(CY), true);
    int32_t marks = 0;
    for (int32_t y = 0; y < 60; ++y) {
      for (int32_t x = 0; x < 80; ++x) {
        // The plain icon leaves every row from CY + 10 down untouched, so the marks never overlap
        // the icon itself.
        if (y >= CY + 10) {
          EXPECT_EQ(pixel(plain, x, y), BACKDROP) << int(station);
        }
        if (pixel(plain, x, y) == pixel(held, x, y)) continue;
        ++marks;
        EXPECT_EQ(pixel(held, x, y), HOLD_RED) << int(station);
        EXPECT_GE(y, CY + 10) << int(station);
        EXPECT_LE(y, CY + 14) << int(station);
      }
    }
    EXPECT_GT(marks, 10) << int(station);
  }
}

TEST(StationIcons, ZigzagAndCradleRunThroughTheirPointsAsGiven) {
  // A centre whose y + 10 and y + 13 round differently: the tick tops must be
  // y + 10 itself, not y + 13 less 3, or single pixels move.
  constexpr float X = 152.0f;
  constexpr float Y = 3.8f;
  for (const uint8_t station : {uint8_t(3), uint8_t(4)}) {
    Canvas held = backdrop_canvas(200, 40);
    draw_station_icon(held, station, X, Y, true);
    Canvas expected = backdrop_canvas(200, 40);
    // The expected canvas is the plain icon plus the exact strokes drawn below, so the held icon
    // must add nothing else.
    draw_station_icon(expected, station, X, Y, false);
    if (station == 3) {
      const PointF zigzag[] = {
          {X - 8, Y + 13}, {X - 4, Y + 10}, {X, Y + 13}, {X + 4, Y + 10}, {X + 8, Y + 13}};
      for (int i = 0; i < 4; ++i) {
        draw_line(expected, zigzag[i].x, zigzag[i].y, zigzag[i + 1].x, zigzag[i + 1].y, 1, HOLD_RED);
      }
    } else {
      draw_line(expected, X - 8, Y + 13, X + 8, Y + 13, 1, HOLD_RED);
      draw_line(expected, X - 8, Y + 13, X - 5, Y + 10, 1, HOLD_RED);
      draw_line(expected, X + 8, Y + 13, X + 5, Y + 10, 1, HOLD_RED);
    }
    EXPECT_EQ(held.pixels, expected.pixels) << int(station);
  }
}

TEST(StationIcons, TrapdoorsDifferOnlyInTheSideOfTheShutLeaf) {
  Canvas left = backdrop_canvas(80, 60);
  draw_station_icon(left, 1, 40.0f, 30.0f, false);
  Canvas right = backdrop_canvas(80, 60);
  draw_station_icon(right, 2, 40.0f, 30.0f, false);
  for (int32_t y = 0; y < 60; ++y) {
    for (int32_t x = 0; x < 80; ++x) {
      // Any difference between the two trapdoors must lie in columns 32 to 47, within 8 px of the
      // centre column 40.
      if (pixel(left, x, y) != pixel(right, x, y)) {
        EXPECT_TRUE(x >= 32 && x < 48) << x;
      }
    }
  }
  // The value 0x2A1C12 appears at x 33 on the left trapdoor and at x 46 on the right one, while
  // the right one leaves x 33 as backdrop.
  EXPECT_EQ(pixel(left, 33, 34), 0x2A1C12u);
  EXPECT_EQ(pixel(right, 33, 34), BACKDROP);
  EXPECT_EQ(pixel(right, 46, 34), 0x2A1C12u);
}

}  // namespace
