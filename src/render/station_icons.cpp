// The six stations' line icons for the trick card and the cellar's step hint.
#include "render/icons.h"
#include "render/palette.h"

namespace {

constexpr uint32_t LINE = 0x2A1C12;
constexpr uint32_t WEIGHT = 0x8A3A2A;
constexpr uint32_t CHEVRON_RED = 0xA8261E;
constexpr uint32_t BELLOWS_LEATHER = 0x7A4A2E;
constexpr uint32_t TROLLEY_WOOD = 0x6B4A30;
constexpr uint32_t HOLD_RED = 0xA8261E;
constexpr float HOLD_DROP = 13.0f;  // the hold mark's line, below the centre
constexpr float HOLD_PEAK = 10.0f;  // the tops of the zigzag and the cradle's ticks

enum class HoldMark : uint8_t { Bar, Zigzag, Cradle };

void draw_trapdoor(Canvas& canvas, float x, float y, float leaf_dx) {
  const int32_t xi = trunc_i32(x);
  const int32_t yi = trunc_i32(y);
  outline_rect(canvas, xi - 11, yi - 8, 22, 16, 2, LINE);
  fill_rect(canvas, trunc_i32(x + leaf_dx) - 3, yi - 6, 6, 12, LINE);
  draw_line(canvas, x - 8, y - 2, x, y - 10, 2, CHEVRON_RED);
  draw_line(canvas, x + 8, y - 2, x, y - 10, 2, CHEVRON_RED);
}

void draw_hold_mark(Canvas& canvas, HoldMark mark, float x, float y) {
  // Both rows are offsets from the centre itself: y + 13 less 3 can round away
  // from y + 10 and move single pixels.
  const float base = y + HOLD_DROP;
  const float peak = y + HOLD_PEAK;
  switch (mark) {
    case HoldMark::Bar:
      draw_line(canvas, x - 8, base, x + 8, base, 2, HOLD_RED);
      break;
    case HoldMark::Zigzag: {
      const PointF points[] = {
          {x - 8, base}, {x - 4, peak}, {x, base}, {x + 4, peak}, {x + 8, base}};
      for (int i = 0; i < 4; ++i) {
        draw_line(canvas, points[i].x, points[i].y, points[i + 1].x, points[i + 1].y, 1, HOLD_RED);
      }
      break;
    }
    case HoldMark::Cradle:
      draw_line(canvas, x - 8, base, x + 8, base, 1, HOLD_RED);
      draw_line(canvas, x - 8, base, x - 5, peak, 1, HOLD_RED);
      draw_line(canvas, x + 8, base, x + 5, peak, 1, HOLD_RED);
      break;
  }
}

}  // namespace

void draw_station_icon(Canvas& canvas, uint8_t station, float x, float y, bool hold) {
  const int32_t xi = trunc_i32(x);
  const int32_t yi = trunc_i32(y);
  HoldMark mark = HoldMark::Bar;
  switch (station) {
    case 0:  // Ropes
      draw_line(canvas, x, y - 10, x, y + 6, 2, ROPE);
      draw_panel(canvas, xi - 4, yi + 4, 8, 6, WEIGHT);
      break;
    case 1:  // TrapdoorLeft: the shut leaf left of centre
      draw_trapdoor(canvas, x, y, -5);
      break;
    case 2:  // TrapdoorRight
      draw_trapdoor(canvas, x, y, 5);
      break;
    case 3: {  // Bellows
      const PointF wedge[] = {{x - 11, y + 6}, {x + 9, y + 6}, {x + 9, y - 6}, {x - 11, y}};
      fill_polygon(canvas, wedge, BELLOWS_LEATHER);
      draw_line(canvas, x + 9, y - 6, x + 13, y - 9, 2, LINE);
      mark = HoldMark::Zigzag;
      break;
    }
    case 4:  // Cage
      for (int d = -8; d <= 8; d += 4) {
        draw_line(canvas, x + float(d), y - 6, x + float(d), y + 7, 1, LINE);
      }
      fill_ellipse(canvas, x, y - 7, 10, 4, LINE);
      fill_rect(canvas, xi - 10, yi + 6, 20, 2, LINE);
      mark = HoldMark::Cradle;
      break;
    case 5:  // Trolley
      fill_rect(canvas, xi - 11, yi - 4, 22, 8, TROLLEY_WOOD);
      outline_rect(canvas, xi - 11, yi - 4, 22, 8, 1, LINE);
      fill_disc(canvas, x - 6, y + 6, 2.5f, LINE);
      fill_disc(canvas, x + 6, y + 6, 2.5f, LINE);
      break;
    default:
      return;
  }
  if (hold) draw_hold_mark(canvas, mark, x, y);
}
