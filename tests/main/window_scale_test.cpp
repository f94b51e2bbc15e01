// The window's scale: how much of the desktop it may take, and the block copy
// that shows the canvas at it.
#include <gtest/gtest.h>

#include <vector>

#include "main/window_scale.h"

namespace {

constexpr uint32_t SENTINEL = 0xDEADBEEF;

// Every pixel different, in a width that leaves a tail after groups of four.
Canvas numbered_canvas(uint32_t width, uint32_t height) {
  Canvas canvas = make_canvas(width, height);
  for (uint32_t i = 0; i < canvas.pixels.size(); ++i) canvas.pixels[i] = 0x010203u * (i + 1);
  return canvas;
}

// A window surface of `rows` rows of `pitch_pixels`, of which `width` may be written.
struct Surface {
  std::vector<uint32_t> pixels;
  PixelTarget target;

  Surface(uint32_t width, uint32_t rows, uint32_t pitch_pixels)
      : pixels(size_t(pitch_pixels) * rows + pitch_pixels, SENTINEL),
        target{pixels.data(), width, rows, pitch_pixels * sizeof(uint32_t)} {}
  uint32_t at(uint32_t x, uint32_t y) const { return pixels[size_t(y) * pitch_pixels() + x]; }
  uint32_t pitch_pixels() const { return uint32_t(target.pitch / sizeof(uint32_t)); }
};

// Pixel (x, y) of the window is canvas pixel (x / scale, y / scale) wherever
// the target reaches; row padding and everything past the target is untouched.
void expect_blocks(const Canvas& canvas, uint8_t scale, const Surface& surface) {
  for (uint32_t y = 0; y <= surface.target.height; ++y) {
    for (uint32_t x = 0; x < surface.pitch_pixels(); ++x) {
      const bool inside = x < surface.target.width && y < surface.target.height;
      const uint32_t want =
          inside ? canvas.pixels[size_t(y / scale) * canvas.width + x / scale] : SENTINEL;
      ASSERT_EQ(surface.at(x, y), want) << "scale " << int(scale) << " at " << x << ", " << y;
    }
  }
}

TEST(CopyScaled, EveryCanvasPixelBecomesAWholeBlock) {
  const Canvas canvas = numbered_canvas(13, 5);
  for (uint8_t scale = 1; scale <= MAX_PICTURE_SCALE; ++scale) {
    Surface surface(13 * scale, 5 * scale, 13 * scale + 3);  // padded rows
    copy_scaled(canvas, scale, surface.target);
    expect_blocks(canvas, scale, surface);
  }
}

TEST(CopyScaled, TheFullCanvasAtTwoAndThree) {
  const Canvas canvas = numbered_canvas(CANVAS_WIDTH, CANVAS_HEIGHT);
  for (uint8_t scale : {2, 3}) {
    Surface surface(CANVAS_WIDTH * scale, CANVAS_HEIGHT * scale, CANVAS_WIDTH * scale);
    copy_scaled(canvas, scale, surface.target);
    expect_blocks(canvas, scale, surface);
  }
}

TEST(CopyScaled, ASmallerTargetGetsThePartThatFits) {
  const Canvas canvas = numbered_canvas(13, 5);
  for (uint8_t scale : {2, 3}) {
    // The last block cut short in both directions, and a target far smaller.
    for (const auto& [width, height] : {std::pair{13u * scale - 1, 5u * scale - 2}, {7u, 2u}}) {
      Surface surface(width, height, 13 * scale + 1);
      copy_scaled(canvas, scale, surface.target);
      expect_blocks(canvas, scale, surface);
    }
  }
}

TEST(CopyScaled, AScaleOutOfRangeWritesNothing) {
  const Canvas canvas = numbered_canvas(4, 4);
  for (uint8_t scale : {0, MAX_PICTURE_SCALE + 1}) {
    Surface surface(20, 20, 20);
    copy_scaled(canvas, scale, surface.target);
    for (uint32_t pixel : surface.pixels) ASSERT_EQ(pixel, SENTINEL);
  }
}

// 45 pixels wide: rows are scanned sixteen pixels at a time, then one by one.
TEST(TakeChanges, TheBoxAroundWhatChangedAndOnlyThatWritten) {
  Canvas canvas = numbered_canvas(45, 5);
  Surface shown(45, 5, 47);
  copy_scaled(canvas, 1, shown.target);
  EXPECT_TRUE(take_changes(shown.target, canvas).empty());
  const auto change = [&canvas](uint32_t x, uint32_t y) { canvas.pixels[y * 45 + x] ^= 1; };
  change(33, 1);
  change(17, 3);
  EXPECT_EQ(take_changes(shown.target, canvas), (PixelBox{17, 1, 34, 4}));
  expect_blocks(canvas, 1, shown);  // brought up to the canvas, padding untouched
  change(44, 4);  // the last pixel
  EXPECT_EQ(take_changes(shown.target, canvas), (PixelBox{44, 4, 45, 5}));
  change(0, 0);
  change(15, 0);
  EXPECT_EQ(take_changes(shown.target, canvas), (PixelBox{0, 0, 16, 1}));
  expect_blocks(canvas, 1, shown);
}

// Frame after frame, presenting only what changed leaves the window exactly as
// painting it afresh would: bars and picture, at every scale.
TEST(UpdatePicture, OnlyWhatChangedYetTheSameWindowAsARepaint) {
  for (uint8_t scale = 1; scale <= 3; ++scale) {
    Canvas canvas = numbered_canvas(45, 5);
    const uint32_t width = 45 * scale + 7, height = 5 * scale + 4;
    const Placement placement = place_picture(int32_t(width), int32_t(height), 45, 5);
    ASSERT_EQ(placement.scale, scale);
    ShownPicture shown;
    Surface step_by_step(width, height, width + 2);
    const std::vector<std::vector<uint32_t>> frames = {{}, {0}, {7, 8, 60}, {224}, {}, {46, 170}};
    bool first = true;
    for (const auto& changed : frames) {
      for (uint32_t i : changed) canvas.pixels[i] += 0x100;
      const PixelBox box = update_picture(shown, canvas, step_by_step.target, placement, first);
      if (!first) {
        EXPECT_EQ(box.right - box.left == 0, changed.empty()) << "scale " << int(scale);
      }
      first = false;
      Surface repainted(width, height, width + 2);
      ShownPicture fresh;
      update_picture(fresh, canvas, repainted.target, placement, true);
      ASSERT_EQ(step_by_step.pixels, repainted.pixels) << "scale " << int(scale);
    }
  }
}

TEST(PlacePicture, LargestWholeScaleThatFitsCentred) {
  struct Case {
    int32_t width, height;
    Placement placement;
  };
  const Case cases[] = {
      {960, 540, {1, 0, 0}},
      {1919, 1080, {1, 479, 270}},   // one pixel short of doubling
      {1920, 1080, {2, 0, 0}},       // a 1920 x 1080 screen, filled
      {2100, 1200, {2, 90, 60}},     // a resized window
      {2560, 1440, {2, 320, 180}},
      {2000, 2000, {2, 40, 460}},    // the narrower side decides
      {3840, 2160, {4, 0, 0}},
      {7680, 4320, {8, 0, 0}},
      {9000, 6000, {8, 660, 840}},   // never beyond the largest picture scale
      {800, 600, {1, 0, 30}},        // smaller than the canvas: its top-left part
      {0, 0, {1, 0, 0}},
      {-5, 4000, {1, 0, 1730}},
  };
  for (const Case& c : cases) {
    const Placement got = place_picture(c.width, c.height);
    EXPECT_EQ(got, c.placement) << c.width << " x " << c.height << ": scale " << int(got.scale)
                                << " at " << got.x << ", " << got.y;
  }
}

// Bars black, the picture's blocks in place, padding untouched: a 13 x 5
// canvas doubled in a 31 x 14 surface sits at (2, 2) with bars on every side.
TEST(PaintBars, BarsAroundThePlacedPictureAndNothingElse) {
  const Canvas canvas = numbered_canvas(13, 5);
  Surface surface(31, 14, 33);
  const Placement placement = place_picture(31, 14, 13, 5);
  ASSERT_EQ(placement, (Placement{2, 2, 2}));
  paint_bars(surface.target, placement, 13, 5);
  copy_scaled(canvas, placement.scale, sub_target(surface.target, 2, 2));
  for (uint32_t y = 0; y <= 14; ++y) {
    for (uint32_t x = 0; x < 33; ++x) {
      uint32_t want = SENTINEL;  // padding and the row past the surface
      if (x < 31 && y < 14) {
        const bool picture = x >= 2 && x < 28 && y >= 2 && y < 12;
        want = picture ? canvas.pixels[size_t((y - 2) / 2) * 13 + (x - 2) / 2] : 0x000000;
      }
      ASSERT_EQ(surface.at(x, y), want) << x << ", " << y;
    }
  }
}

TEST(FitScale, LargestWindowWithinNineTenthsOfTheDesktop) {
  struct Case {
    int32_t width, height;
    uint8_t scale;
  };
  const Case cases[] = {
      {1920, 1080, 1},  // 1920 x 1080 would leave no room for a caption
      {2560, 1440, 2},  // 1920 x 1080 fits in 2304 x 1296
      {2134, 1200, 2},  // just: 2134 x 0.9 = 1920.6 and 1200 x 0.9 = 1080
      {2133, 1200, 1},  // 2133 x 0.9 = 1919.7
      {3840, 2160, 3}, {5120, 2880, 4}, {7680, 4320, 4},  // never beyond the largest --scale
      {3840, 1000, 1},                                    // the shorter side decides
      {800, 600, 1},                                      // smaller than the canvas: still 1
      {0, 0, 1},       {-5, 4000, 1},
  };
  for (const Case& c : cases)
    EXPECT_EQ(fit_scale(c.width, c.height), c.scale) << c.width << " x " << c.height;
}

}  // namespace
