// What the six cellar stations make the house see: the backcloth on the ropes,
// the trapdoor lifts, the trolley, the bellows' smoke and the cage's doves.
#include <algorithm>
#include <cmath>
#include <optional>

#include "desk_gfx/pictures.h"
#include "render/event_memory.h"
#include "render/icons.h"
#include "render/stage/stage_parts.h"
#include "sim/show.h"

namespace {

constexpr uint32_t BACKCLOTH = 0x1E3350;
constexpr uint32_t STAR = 0xF4E7B0;
constexpr uint32_t SMOKE = 0xD8D4CC;  // (216, 212, 204)

constexpr float SHOWS = 0.01f;       // below this a station's effect is not drawn at all
constexpr float LIFT_SHOWS = 0.05f;  // the lifts and doves wait for the trap or cage to open

struct Star {
  float x;
  float dy;  // from the backcloth's drop
};
constexpr Star STARS[] = {{270, 20}, {307, -3},  {344, -26}, {381, -49}, {298, 18},
                          {335, -5}, {372, -28}, {289, -51}, {326, 16}};
constexpr float STAR_TOP = 38.0f;  // stars above this would show over the valance

constexpr int32_t PUFFS = 10;
constexpr float SMOKE_X = 570.0f;
constexpr int32_t DOVES = 6;

// What rides on a lift or the trolley: the prop in hand, else what was
// delivered there with the station's last step, else nothing.
std::optional<uint8_t> carried(const StageFrame& frame, Station station) {
  if (frame.show.holding) return frame.show.held_prop;
  const StationDelivery& delivered = frame.memory.station_delivered[size_t(station)];
  if (delivered.shown) return delivered.prop;
  return std::nullopt;
}

void draw_lift(Canvas& canvas, const StageFrame& frame, Station station, int32_t lx) {
  const float a = frame.of(station);
  if (!(a > LIFT_SHOWS)) return;
  const float top = 218.0f - 40.0f * a;
  fill_rect(canvas, lx, trunc_i32(top) + 10, 64, trunc_i32(40.0f * a), PLANK);
  if (const std::optional<uint8_t> prop = carried(frame, station)) {
    draw_prop_art(canvas, frame.pictures, *prop, float(lx + 32), top, 34);
  }
}

void draw_trolley(Canvas& canvas, const StageFrame& frame) {
  const float a = frame.of(Station::Trolley);
  if (!(a > SHOWS)) return;
  const int32_t x = trunc_i32(178.0f + 300.0f * a);
  draw_panel(canvas, x, 196, 64, 18, PLANK);
  for (int32_t wheel : {x + 12, x + 52}) {
    fill_disc(canvas, float(wheel), 216.0f, 6.5f, INK);
    fill_disc(canvas, float(wheel), 216.0f, 5.0f, IRON);
  }
  if (const std::optional<uint8_t> prop = carried(frame, Station::Trolley)) {
    draw_prop_art(canvas, frame.pictures, *prop, float(x + 32), 184.0f, 30);
  }
}

// One puff of drawn smoke: every pixel within r of the centre leans toward the
// smoke colour, most at the middle.
void draw_puff(Canvas& canvas, float x, float y, float r, float strength) {
  soft_disc(canvas, x, y, r, SMOKE, strength);
}

void draw_dove(Canvas& canvas, float x, float y, float lift) {
  draw_line(canvas, x - 9.0f, y - lift, x, y, 3.0f, INK);
  draw_line(canvas, x, y, x + 9.0f, y - lift, 3.0f, INK);
  draw_line(canvas, x - 8.0f, y - lift, x, y, 1.0f, STAGE_WHITE);
  draw_line(canvas, x, y, x + 8.0f, y - lift, 1.0f, STAGE_WHITE);
}

}  // namespace

void draw_backcloth(Canvas& canvas, const StageFrame& frame) {
  const float a = frame.of(Station::Ropes);
  if (!(a > SHOWS)) return;
  const int32_t drop = trunc_i32(120.0f * a);
  fill_rect(canvas, 260, 34, 140, drop, BACKCLOTH);
  fill_rect(canvas, 260, 30 + drop, 140, 4, GOLD);  // the hem
  for (const Star& star : STARS) {
    const float y = float(drop) + star.dy;
    if (y > STAR_TOP) fill_disc(canvas, star.x, y, 2.5f, STAR);
  }
}

void draw_lifts_and_trolley(Canvas& canvas, const StageFrame& frame) {
  draw_lift(canvas, frame, Station::TrapdoorLeft, 418);
  draw_lift(canvas, frame, Station::TrapdoorRight, 648);
  draw_trolley(canvas, frame);
}

void draw_smoke(Canvas& canvas, const StageFrame& frame) {
  const float b = frame.of(Station::Bellows);
  if (!(b > SHOWS)) return;
  const float t = float(frame.memory.now_ms);
  if (frame.pictures.smoke.has_value()) {
    const Picture& smoke = *frame.pictures.smoke;
    const int32_t x = trunc_i32(6.0f * std::sin(t / 700.0f)) - int32_t(smoke.width / 2) + 570;
    blit(canvas, smoke, x, 238 - int32_t(smoke.height), 0.5f * b, false);
  }
  // The puffs rise and swell as they go, each a tenth of the way behind the last.
  for (int32_t i = 0; i < PUFFS; ++i) {
    const float f = fraction(float(i) / 10.0f + t / 900.0f);
    const float y = 218.0f - 150.0f * f;
    const float r = 26.0f * f + 10.0f;
    const float x = SMOKE_X + 30.0f * f * std::sin(2.3f * float(i));
    draw_puff(canvas, x, y, r, 0.75f * (1.0f - f) * b);
  }
}

void draw_doves(Canvas& canvas, const StageFrame& frame) {
  const float c = frame.of(Station::Cage);
  if (!(c > LIFT_SHOWS)) return;
  const float t = float(frame.memory.now_ms);
  for (int32_t i = 0; i < DOVES; ++i) {
    const float fi = float(i);
    const float f = fraction(fi / 6.0f + t / 1400.0f);
    const float x = 600.0f + (fi - 2.5f) * 50.0f * f + 4.0f * std::sin(t / 120.0f + fi);
    const float y = 190.0f - 150.0f * f * c;
    draw_dove(canvas, x, y, 6.0f * std::sin(fi + t / 70.0f));
  }
}
