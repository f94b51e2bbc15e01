// The six cellar machines: ropes, two trapdoor lifts, bellows, cage and trolley,
// moving with the player's hands, with target glows, arrows and hold dials.
#include <algorithm>
#include <cmath>
#include <numbers>
#include <optional>

#include "render/cellar/cellar_shared.h"
#include "render/cellar/cellar_view.h"
#include "render/palette.h"
#include "render/render_state.h"
#include "render/station_amounts.h"
#include "sim/show.h"
#include "ui/gesture_state.h"
#include "ui/hotspots.h"

namespace {

constexpr uint32_t RUNG = 0x3C2A1D;
constexpr uint32_t SANDBAG = 0x6E5A3C;
constexpr uint32_t HAUL_HANDLE = 0x8A3A2A;
constexpr uint32_t LEATHER = 0x7A4A2E;
constexpr uint32_t DOVE = 0xE8E4DA;
constexpr uint32_t DOVE_MARK = 0xF4F1EA;
constexpr uint32_t BRIGHT_ARROW = 0xD9D2C2;
constexpr uint32_t DIM_ARROW = 0x716A60;
constexpr uint32_t DIAL_FACE = 0xF0E6CF;

// A wrong action at a station shakes its machine for this long.
constexpr uint64_t SHAKE_MS = 400;

// One machine as drawn this frame: its box with x already shaken, and the
// hands' gesture value for it.
struct Machine {
  int32_t x, y, w, h;
  float v;
};

void draw_ropes(Canvas& canvas, const Machine& m) {
  const int32_t x = m.x, y = m.y;
  fill_rect(canvas, x + 8, y, 4, m.h - 10, ROPE);  // the standing rope
  // Hauling lifts the sandbag 50 pixels and pays out 110 of haul rope per unit.
  const int32_t p = y - trunc_i32(50.0f * m.v);
  fill_rect(canvas, x + 56, y, 4, p + 60 - y, ROPE);
  draw_panel(canvas, x + 46, p + 56, 24, 30, SANDBAG);
  draw_panel(canvas, x + 2, y + 150, 18, 8, IRON);  // the cleat
  const int32_t q = y + trunc_i32(110.0f * m.v) + 70;
  fill_rect(canvas, x + 30, y, 4, q - y, ROPE);
  draw_panel(canvas, x + 22, q, 20, 12, HAUL_HANDLE);
}

// `opening` lifts the platform: 1 raises it 120 pixels up the shaft.
void draw_trapdoor_lift(Canvas& canvas, const Machine& m, float opening) {
  const int32_t x = m.x, y = m.y, w = m.w, h = m.h;
  fill_rect(canvas, x + 8, y, 6, h - 6, BEAM);
  fill_rect(canvas, x + w - 14, y, 6, h - 6, BEAM);
  for (int32_t k = 0; k < 8; ++k) fill_rect(canvas, x + 8, y + 10 + 22 * k, w - 16, 2, RUNG);

  const int32_t top = y + h - 40 - trunc_i32(120.0f * opening);
  draw_panel(canvas, x + 12, top, w - 24, 10, PLANK);
  for (const int32_t rope_x : {x + 20, x + w - 20}) {
    draw_line(canvas, float(rope_x), float(top), float(rope_x), float(y), 1.0f, ROPE);
  }

  // The lever's end is measured from X + 50 while it pivots at X + 26: the
  // handle swings on a bent arm.
  const float a = 1.6f * m.v - 2.3f;
  const float pivot_x = float(x + 26), pivot_y = float(y + h - 8);
  const float end_x = float(x + 50) + 36.0f * std::cos(a);
  const float end_y = pivot_y + 36.0f * std::sin(a);
  draw_line(canvas, pivot_x, pivot_y, end_x, end_y, 5.0f, INK);
  fill_disc(canvas, end_x, end_y, 6.5f, INK);
  fill_disc(canvas, end_x, end_y, 5.0f, HEADLINE_RED);
  fill_disc(canvas, pivot_x, pivot_y, 5.5f, INK);
  fill_disc(canvas, pivot_x, pivot_y, 4.0f, IRON);
}

void draw_bellows(Canvas& canvas, const Machine& m) {
  const int32_t x = m.x;
  const int32_t b = m.y + m.h - 30;
  const float base = float(b);
  const float height = 22.0f + 14.0f * m.v;  // pumping swells them
  const float fx = float(x);
  fill_rect(canvas, x + 46, 262, 8, b - 262, IRON);  // hung from the beam
  draw_panel(canvas, x + 10, b, 80, 10, BEAM);
  const PointF body[] = {{fx + 10.0f, base},
                         {fx + 84.0f, base - 2.0f},
                         {fx + 84.0f, base - height},
                         {fx + 10.0f, base - height + 6.0f}};
  fill_polygon_outlined(canvas, body, LEATHER);
  for (int32_t k = 1; k <= 3; ++k) {
    const float pleat = base - height + float(k) * height / 4.0f;
    draw_line(canvas, fx + 14.0f, pleat, fx + 80.0f, pleat, 1.0f, INK);
  }
  const int32_t top = trunc_i32(base - height);
  draw_panel(canvas, x + 8, top - 8, 84, 8, BEAM);
  draw_panel(canvas, x + 86, top - 14, 14, 8, PLANK);  // the nozzle
}

// Shaking slides the cage 8 pixels per unit; its doves bob only while pressed.
void draw_cage(Canvas& canvas, const Machine& m, bool pressed, float t) {
  const int32_t cx = m.x + m.w / 2 + trunc_i32(8.0f * m.v);
  const int32_t b = m.y + m.h;
  const int32_t bars_top = m.y + m.h - 104;
  const float fcx = float(cx);
  draw_panel(canvas, m.x + 12, b - 34, m.w - 24, 34, BEAM);
  for (int32_t k = 0; k < 7; ++k) {
    const float bar_x = float(cx - 33 + 11 * k);
    draw_line(canvas, bar_x, float(bars_top), bar_x, float(b - 34), 2.0f, IRON);
  }
  fill_ellipse(canvas, fcx, float(bars_top), 36.0f, 16.0f, IRON);
  fill_ellipse(canvas, fcx, float(m.y + m.h - 102), 32.0f, 12.0f, NIGHT);
  fill_rect(canvas, cx - 36, b - 38, 72, 4, IRON);
  for (int32_t k = 0; k < 3; ++k) {
    const float e = pressed ? 5.0f * std::sin(float(k) + t / 60.0f) : 0.0f;
    const float dove_x = float(cx - 18 + 18 * k);
    const float dove_y = float(b - 50) - std::fabs(e);
    fill_disc(canvas, dove_x, dove_y, 7.5f, INK);
    fill_disc(canvas, dove_x, dove_y, 6.0f, DOVE);
    draw_line(canvas, dove_x - 4.0f, dove_y - 2.0f + e, dove_x + 4.0f, dove_y - 2.0f - e, 2.0f,
              DOVE_MARK);
  }
}

// Pushing rolls the truck 200 pixels per unit along its rails.
void draw_trolley(Canvas& canvas, const Machine& m) {
  const int32_t x = m.x, y = m.y, h = m.h;
  const int32_t d = trunc_i32(200.0f * m.v);
  fill_rect(canvas, x, y + h - 10, m.w, 3, IRON);
  fill_rect(canvas, x, y + h - 4, m.w, 3, IRON);
  draw_panel(canvas, x + 8 + d, y + 14, 70, 28, PLANK);
  for (const int32_t wheel_x : {x + 22 + d, x + 64 + d}) {
    fill_disc(canvas, float(wheel_x), float(y + h - 12), 8.5f, INK);
    fill_disc(canvas, float(wheel_x), float(y + h - 12), 7.0f, IRON);
  }
  draw_line(canvas, float(x + 4 + d), float(y + 16), float(x - 6 + d), float(y + 4), 3.0f, BEAM);
}

// One arrow: its ends, and how far each end moves per unit of the bob.
struct Arrow {
  PointF start, start_bob;
  PointF tip, tip_bob;
};

// By station; a station with one arrow leaves the second empty (zero length).
constexpr Arrow ARROWS[STATION_COUNT][2] = {
    {{{370, 364}, {0, 1}, {370, 414}, {0, 1}}, {}},
    {{{430, 408}, {1, 0}, {474, 408}, {1, 0}}, {}},
    {{{670, 408}, {1, 0}, {714, 408}, {1, 0}}, {}},
    {{{614, 378}, {0, 0}, {614, 354}, {0, -1}}, {{614, 380}, {0, 0}, {614, 404}, {0, 1}}},
    {{{786, 322}, {0, 0}, {762, 322}, {-1, 0}}, {{798, 322}, {0, 0}, {822, 322}, {1, 0}}},
    {{{426, 482}, {1, 0}, {536, 482}, {1, 0}}, {}},
};

// A shaft from start to tip and a head of two strokes 7 back and 5 aside.
void draw_arrow(Canvas& canvas, PointF start, PointF tip, uint32_t colour) {
  const float dx = tip.x - start.x, dy = tip.y - start.y;
  const float length = std::sqrt(dx * dx + dy * dy);
  const float ux = dx / length, uy = dy / length;
  const float nx = -uy, ny = ux;
  draw_line(canvas, start.x, start.y, tip.x, tip.y, 2.0f, colour);
  draw_line(canvas, tip.x, tip.y, tip.x - 7.0f * ux + 5.0f * nx, tip.y - 7.0f * uy + 5.0f * ny,
            2.0f, colour);
  draw_line(canvas, tip.x, tip.y, tip.x - 7.0f * ux - 5.0f * nx, tip.y - 7.0f * uy - 5.0f * ny,
            2.0f, colour);
}

// `o` is how far the bob moves them this frame (0 while they are dim).
void draw_station_arrows(Canvas& canvas, uint8_t station, bool bright, float o) {
  const uint32_t colour = bright ? BRIGHT_ARROW : DIM_ARROW;
  for (const Arrow& a : ARROWS[station]) {
    if (a.start.x == a.tip.x && a.start.y == a.tip.y) continue;
    draw_arrow(canvas, {a.start.x + o * a.start_bob.x, a.start.y + o * a.start_bob.y},
               {a.tip.x + o * a.tip_bob.x, a.tip.y + o * a.tip_bob.y}, colour);
  }
}

// A small gauge whose needle sweeps from lower left over the top to lower right.
void draw_hold_dial(Canvas& canvas, float cx, float cy, float progress) {
  const float p = std::clamp(progress, 0.0f, 1.0f);
  const float a = (1.5f * p + 0.75f) * std::numbers::pi_v<float>;
  fill_disc(canvas, cx, cy, 12.5f, INK);
  fill_disc(canvas, cx, cy, 11.0f, DIAL_FACE);
  draw_line(canvas, cx, cy, cx + 9.0f * std::cos(a), cy + 9.0f * std::sin(a), 2.0f, HEADLINE_RED);
  fill_ring(canvas, cx, cy, 12.0f, 2.0f, GOLD);
}

bool shaking(const EventMemory& memory, uint8_t station) {
  const std::optional<uint64_t> age = age_since(memory.now_ms, memory.wrong_at[station]);
  return age.has_value() && *age < SHAKE_MS;
}

// Everything one station's machine, arrows and dial are drawn from this frame.
struct StationLook {
  uint8_t station;
  Machine machine;   // its box shaken after a wrong action, and the hands' value
  float opening;     // a trapdoor's lift; 0 for the others
  bool pressed;      // the cage is held: its doves bob with the clock
  float dove_clock;  // the frame time while the cage's doves bob, else 0
  bool bright;       // the arrows are lit (hinted, or the target) ...
  float bob;         // ... and bob this far
  float progress;    // the hold dial's progress, negative without a dial
};

StationLook station_look(const RenderState& state, const Show& show, const GestureState& gesture,
                         uint8_t s, float t) {
  const HotRect& box = STATION_HOTSPOTS[s];
  const bool rig = show.phase == Phase::Rig;
  const bool target = rig && show.station_view[s].target;
  const int32_t shift = shaking(state.memory, s) ? trunc_i32(3.0f * std::sin(t / 25.0f)) : 0;
  const bool trapdoor = Station(s) == Station::TrapdoorLeft || Station(s) == Station::TrapdoorRight;
  const bool pressed = Station(s) == Station::Cage && gesture.station_pressed[s];
  const bool bright = gesture.hint_station == s || target;
  const float progress = show.station_view[s].progress;
  return {s,
          {box.left + shift, box.top, box.right - box.left, box.bottom - box.top,
           gesture.station_value[s]},
          trapdoor ? station_amount(state.memory, show, gesture, s) : 0.0f,
          pressed,
          pressed ? t : 0.0f,
          bright,
          bright ? 4.0f * std::sin(t / 140.0f) : 0.0f,
          rig && progress > 0.0f ? progress : -1.0f};
}

void add_look(LayerKey& key, const StationLook& look) {
  const Machine& m = look.machine;
  key.add(look.station).add(m.x).add(m.y).add(m.w).add(m.h).add(m.v).add(look.opening);
  key.add(look.pressed).add(look.dove_clock).add(look.bright).add(look.bob).add(look.progress);
}

void draw_machine(Canvas& canvas, const StationLook& look) {
  switch (Station(look.station)) {
    case Station::Ropes:
      draw_ropes(canvas, look.machine);
      break;
    case Station::TrapdoorLeft:
    case Station::TrapdoorRight:
      draw_trapdoor_lift(canvas, look.machine, look.opening);
      break;
    case Station::Bellows:
      draw_bellows(canvas, look.machine);
      break;
    case Station::Cage:
      draw_cage(canvas, look.machine, look.pressed, look.dove_clock);
      break;
    case Station::Trolley:
      draw_trolley(canvas, look.machine);
      break;
  }
}

// The machine, its arrows and its hold dial (placed by the unshaken box).
void draw_station(Canvas& canvas, const StationLook& look) {
  draw_machine(canvas, look);
  draw_station_arrows(canvas, look.station, look.bright, look.bob);
  if (look.progress > 0.0f) {
    const HotRect& box = STATION_HOTSPOTS[look.station];
    const bool trolley = Station(look.station) == Station::Trolley;
    draw_hold_dial(canvas, float(box.right - (trolley ? 20 : 14)),
                   float(box.top + (trolley ? 18 : 16)), look.progress);
  }
}

}  // namespace

// Each station is kept on its own: a held or shaken machine, or lit arrows
// bobbing, change every frame and are simply drawn, while the rest stay kept.
// A target's light pulses over the machines drawn before it, and is drawn
// every frame between them; it glows brighter once the player is ready to work
// the step.
void draw_stations(RenderState& state, Canvas& canvas, const Show& show,
                   const GestureState& gesture) {
  const float t = cellar_clock(state);
  const bool rig = show.phase == Phase::Rig;
  const float target_strength = pending_step_is_ready(show) ? 0.5f : 0.28f;
  for (uint8_t s = 0; s < STATION_COUNT; ++s) {
    if (rig && show.station_view[s].target) {
      const HotRect& box = STATION_HOTSPOTS[s];
      const int32_t x = box.left, y = box.top, w = box.right - box.left, h = box.bottom - box.top;
      glow(canvas, float(x + w / 2), float(y + h / 2), 0.7f * float(std::max(w, h)), LAMP_LIGHT,
           target_strength + 0.06f * std::sin(t / 300.0f));
    }
    const StationLook look = station_look(state, show, gesture, s, t);
    LayerKey key;
    add_look(key, look);
    draw_kept(state.kept, KeptLayerId(uint8_t(KeptLayerId::StationsFirst) + s), canvas, key,
              [&](Canvas& c) { draw_station(c, look); });
  }
}
