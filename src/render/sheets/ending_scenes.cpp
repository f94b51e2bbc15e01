// The four ending scenes: confetti, the bow, the cabbages and the closed theatre.
#include "render/sheets/ending_scenes.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "render/event_memory.h"
#include "render/palette.h"
#include "render/sheet_print.h"

namespace {

constexpr std::array<uint32_t, 3> CONFETTI = {0xD2A43C, 0xA8261E, 0xF4F1EA};
constexpr uint32_t CURTAIN = 0x6E1612;
constexpr uint32_t CURTAIN_FOLD = 0x50100E;
constexpr uint32_t BOW_LIGHT = 0xFFE8B0;
constexpr uint32_t LIT_BOARDS = 0xB6976C;
constexpr uint32_t COAT = 0x4A3A2C;
constexpr uint32_t SHIRT = 0xB8AE98;
constexpr uint32_t HAT = 0x3A3A40;

void draw_confetti(Canvas& canvas, float t) {
  for (int32_t j = 0; j < 20; ++j) {
    const float f = fraction(0.07f * float(j) + t / 1500.0f);
    // Eleven pieces across the stage, the other nine between them.
    const float x = float(j < 11 ? 200 + 53 * j : 53 * j - 360);
    fill_disc(canvas, x, 40.0f + 170.0f * f, 3.0f, CONFETTI[size_t(j % 3)]);
  }
}

void draw_cabbages(Canvas& canvas, float t) {
  for (int32_t j = 0; j < 14; ++j) {
    fill_ellipse(canvas, float(230 + (41 * j) % 420), 216.0f, 10.0f, 4.0f, CABBAGE);
  }
  for (int32_t j = 0; j <= 12; j += 3) {
    const float f = fraction(0.13f * float(j) + t / 700.0f);
    const float x = float(250 + (41 * j) % 420);
    const float y = 40.0f + 180.0f * f;
    fill_disc(canvas, x, y, 8.5f, INK);
    fill_disc(canvas, x, y, 7.0f, CABBAGE);
  }
}

void draw_closed_theatre(Canvas& canvas, const FontSet& fonts) {
  fill_rect(canvas, 168, 34, 624, 162, CURTAIN);
  for (int32_t k = 0; k < 20; ++k) fill_rect(canvas, 168 + 32 * k, 34, 4, 162, CURTAIN_FOLD);
  draw_panel(canvas, 400, 120, 160, 50, PAPER);
  print_centred(canvas, fonts, Face::Bill, "CLOSED", 480, 130, HEADLINE_RED);
}

// Fennick bowing in a pool of light, hat swept low; b is the bow angle in radians.
void draw_bow(Canvas& canvas, float t) {
  glow(canvas, 470.0f, 158.0f, 130.0f, BOW_LIGHT, 0.3f);
  // The pool of light: exactly the pixels of rows 211..222 and columns 424..516
  // whose centres lie within the 46 x 6 ellipse about (470, 217), which is the
  // ellipse fill's own box and test.
  fill_ellipse(canvas, 470.0f, 217.0f, 46.0f, 6.0f, LIT_BOARDS);
  draw_line(canvas, 468.0f, 184.0f, 462.0f, 218.0f, 5.0f, INK);
  draw_line(canvas, 472.0f, 184.0f, 476.0f, 218.0f, 5.0f, INK);

  const float b = 0.15f + 0.85f * std::max(std::sin(t / 700.0f), 0.0f);
  const float sb = std::sin(b);
  const float cb = std::cos(b);
  const PointF s{470.0f + 32.0f * sb, 184.0f - 32.0f * cb};  // the shoulder
  draw_line(canvas, 470.0f, 184.0f, s.x, s.y, 11.0f, INK);
  draw_line(canvas, 470.0f, 184.0f, s.x, s.y, 8.0f, COAT);
  const PointF shirt[] = {{464.0f, 180.0f}, {477.0f, 180.0f}, {478.0f, 200.0f}, {463.0f, 200.0f}};
  fill_polygon(canvas, shirt, SHIRT);
  fill_disc(canvas, s.x + 9.0f * sb, s.y - 9.0f * cb, 8.5f, INK);
  fill_disc(canvas, s.x + 9.0f * sb, s.y - 9.0f * cb, 7.0f, SKIN);

  const PointF h{s.x - 6.0f + 10.0f * b, s.y + 24.0f - 4.0f * b};  // the hand with the hat
  draw_line(canvas, s.x, s.y, h.x, h.y, 3.0f, COAT);
  const PointF hat[] = {
      {h.x - 7.0f, h.y}, {h.x + 7.0f, h.y}, {h.x + 4.0f, h.y + 5.0f}, {h.x - 4.0f, h.y + 5.0f}};
  fill_polygon_outlined(canvas, hat, HAT);
  draw_line(canvas, s.x, s.y, s.x + 6.0f - 4.0f * b, s.y + 10.0f, 3.0f, COAT);
}

}  // namespace

void draw_ending_scene(Canvas& canvas, const FontSet& fonts, Ending ending, uint64_t now_ms) {
  const float t = float(now_ms);
  switch (ending) {
    case Ending::TakeTheBow:
      draw_confetti(canvas, t);
      draw_bow(canvas, t);
      break;
    case Ending::Shouldered:
      draw_confetti(canvas, t);
      break;
    case Ending::Cabbaged:
      draw_cabbages(canvas, t);
      break;
    case Ending::TheatreClosed:
      draw_closed_theatre(canvas, fonts);
      break;
  }
}
