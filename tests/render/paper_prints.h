// Checks that a box of a drawn card or sheet holds exactly the given texts on
// plain paper: the box is compared pixel for pixel with paper printed afresh.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <initializer_list>
#include <string_view>

#include "render/canvas/canvas.h"
#include "render/palette.h"
#include "render/widgets.h"
#include "text/layout.h"

struct Print {
  Face face;
  std::string_view text;
  int32_t x;
  int32_t y;
  uint32_t colour;
};

// A print centred on cx as the sheets centre a line (half the width truncated).
inline Print centred(const FontSet& fonts, Face face, std::string_view text, int32_t cx, int32_t y,
                     uint32_t colour) {
  return {face, text, cx - measure_text(fonts, face, text) / 2, y, colour};
}

inline ::testing::AssertionResult box_reads(const Canvas& drawn, const FontSet& fonts, Rect box,
                                            std::initializer_list<Print> prints,
                                            uint32_t ground = PAPER) {
  Canvas expected = make_canvas(drawn.width, drawn.height);
  fill_rect(expected, box.x, box.y, box.w, box.h, ground);
  for (const Print& p : prints) draw_text(expected, fonts, p.face, p.text, p.x, p.y, p.colour);
  for (int32_t y = box.y; y < box.y + box.h; ++y) {
    for (int32_t x = box.x; x < box.x + box.w; ++x) {
      const size_t i = size_t(y) * drawn.width + size_t(x);
      if (drawn.pixels[i] != expected.pixels[i]) {
        return ::testing::AssertionFailure()
               << "pixel (" << x << ", " << y << ") is " << std::hex << drawn.pixels[i]
               << ", expected " << expected.pixels[i];
      }
    }
  }
  return ::testing::AssertionSuccess();
}
