// The picture operations' arithmetic, on pictures small enough to work out by hand.
#include <gtest/gtest.h>

#include "desk_gfx/picture_ops.h"
#include "fixtures.h"

TEST(Crop, ClampsToThePicture) {
  Picture picture = solid(4, 4, {0, 0, 0, 255});
  paint(picture, 3, 1, 4, 2, {9, 8, 7, 255});
  const Picture edge = crop(picture, 3, 1, 5, 9);
  EXPECT_EQ(edge.width, 1u);
  EXPECT_EQ(edge.height, 3u);
  EXPECT_EQ(at(edge, 0, 0), (Rgba{9, 8, 7, 255}));
  const Picture outside = crop(picture, 9, 9, 1, 1);
  EXPECT_EQ(outside.width * outside.height, 0u);
  EXPECT_TRUE(outside.rgba.empty());
}

TEST(Resample, TransparentNeighbourLendsNoColour) {
  Picture pair = solid(2, 1, {255, 0, 0, 255});
  paint(pair, 1, 0, 2, 1, {0, 0, 255, 0});
  const Picture one = resample(pair, 1, 1);
  EXPECT_EQ(at(one, 0, 0), (Rgba{255, 0, 0, 128}));  // alpha 127.5 rounds up

  const Picture hidden = resample(solid(3, 3, {200, 100, 50, 0}), 2, 2);
  for (uint32_t i = 0; i < 4; ++i) EXPECT_EQ(at(hidden, i % 2, i / 2), (Rgba{0, 0, 0, 0}));

  const Picture empty = resample(Picture{}, 3, 2);
  EXPECT_EQ(empty.width, 3u);
  EXPECT_EQ(empty.rgba, std::vector<uint8_t>(3 * 2 * 4, 0));
}

TEST(Resample, PartialCoverageAndAlphaWeighting) {
  // Three columns onto two: each output takes one whole column and half of the middle one.
  Picture row = solid(3, 1, {0, 0, 0, 255});
  paint(row, 1, 0, 2, 1, {90, 90, 90, 255});
  paint(row, 2, 0, 3, 1, {30, 30, 30, 255});
  const Picture two = resample(row, 2, 1);
  EXPECT_EQ(at(two, 0, 0), (Rgba{30, 30, 30, 255}));  // (0 * 1 + 90 * 0.5) / 1.5
  EXPECT_EQ(at(two, 1, 0), (Rgba{50, 50, 50, 255}));  // (90 * 0.5 + 30 * 1) / 1.5

  // A faint pixel counts by its alpha: (200 * 255 + 0 * 51) / 306 = 166.67.
  Picture faint = solid(2, 1, {200, 200, 200, 255});
  paint(faint, 1, 0, 2, 1, {0, 0, 0, 51});
  EXPECT_EQ(at(resample(faint, 1, 1), 0, 0), (Rgba{167, 167, 167, 153}));

  // Enlarging repeats the pixel exactly.
  const Picture big = resample(solid(1, 1, {12, 34, 56, 78}), 3, 2);
  for (uint32_t i = 0; i < 6; ++i) EXPECT_EQ(at(big, i % 3, i / 3), (Rgba{12, 34, 56, 78}));
}

TEST(Recolour, SaturationBrightnessTintAndClamp) {
  Picture picture = solid(2, 1, {200, 100, 50, 77});
  paint(picture, 1, 0, 2, 1, {250, 250, 250, 0});
  recolour(picture, 0.5f, 0.5f, {1.0f, 1.2f, 2.0f});
  // lum 124.5: red (75.5 * 0.5 + 124.5) * 0.5 = 81.1, green 67.3, blue 87.25; truncated.
  EXPECT_EQ(at(picture, 0, 0), (Rgba{81, 67, 87, 77}));
  recolour(picture, 3.0f, 1.0f, {1.0f, 1.0f, 1.0f});
  EXPECT_EQ(at(picture, 1, 0), (Rgba{255, 255, 255, 0}));
  EXPECT_EQ(at(picture, 0, 0), (Rgba{243, 201, 255, 77}));
}

TEST(KeyOut, FlatBackgroundGoesClearThePaintingStays) {
  Picture cell = solid(10, 10, {100, 100, 100, 255});
  paint(cell, 4, 4, 6, 6, {200, 30, 30, 255});
  paint(cell, 0, 0, 1, 1, {140, 130, 120, 255});  // not a sampled point, 54 away
  key_out_background(cell, 60.0f);
  EXPECT_EQ(at(cell, 0, 0).a, 0);
  EXPECT_EQ(at(cell, 9, 9), (Rgba{100, 100, 100, 0}));
  EXPECT_EQ(at(cell, 4, 4), (Rgba{200, 30, 30, 255}));
}
