// What follows the magician after a sabotage (the wires showing, a volunteer
// climbing up) and after a grade (a ring of sparkles, or the botched trick's prop).
#include <algorithm>
#include <cmath>
#include <numbers>

#include "render/event_memory.h"
#include "render/icons.h"
#include "render/stage/magician.h"
#include "render/stage/stage_parts.h"
#include "sim/content.h"
#include "sim/show.h"

namespace {

constexpr uint32_t SMOCK = 0xE8E0D0;
constexpr uint32_t SMOCK_STRIPES = 0x2A3A6A;
constexpr uint32_t VOLUNTEER_FACE = 0xD89A78;
constexpr uint32_t VOLUNTEER_CAP = 0x5A4030;
constexpr uint32_t ACCIDENT_SPARKLE = 0xF2B652;

constexpr uint64_t SABOTAGE_EFFECT_MS = 2600;
constexpr uint64_t GRADE_EFFECT_MS = 2500;

void draw_wires(Canvas& canvas, float mx) {
  draw_line(canvas, mx - 14.0f, 34.0f, mx - 14.0f, 128.0f, 1.0f, STAGE_WHITE);
  draw_line(canvas, mx + 14.0f, 34.0f, mx + 14.0f, 128.0f, 1.0f, STAGE_WHITE);
}

// A volunteer from the house climbs onto the stage at the left in half a second.
void draw_volunteer(Canvas& canvas, float age, float t) {
  const float v = 218.0f + 60.0f * (1.0f - std::min(age / 500.0f, 1.0f));
  const PointF smock[] = {{220.0f, v}, {216.0f, v - 60.0f}, {264.0f, v - 60.0f}, {260.0f, v}};
  fill_polygon_outlined(canvas, smock, SMOCK);
  for (int32_t k = 0; k < 5; ++k) {
    fill_rect(canvas, 219, trunc_i32(v - 54.0f + 11.0f * float(k)), 42, 4, SMOCK_STRIPES);
  }
  const float w = 2.0f * std::sin(t / 300.0f);
  fill_disc(canvas, 240.0f + w, v - 72.0f, 14.5f, INK);
  fill_disc(canvas, 240.0f + w, v - 72.0f, 13.0f, VOLUNTEER_FACE);
  fill_disc(canvas, 236.0f + w, v - 74.0f, 1.5f, INK);
  fill_disc(canvas, 244.0f + w, v - 74.0f, 1.5f, INK);
  draw_line(canvas, 236.0f + w, v - 66.0f, 244.0f + w, v - 66.0f, 2.0f, INK);
  draw_panel(canvas, trunc_i32(228.0f + w), trunc_i32(v - 90.0f), 24, 8, VOLUNTEER_CAP);
}

void draw_sabotage_effect(Canvas& canvas, const EventMemory& memory, float mx) {
  const SabotageMark& mark = memory.last_sabotage;
  const std::optional<uint64_t> age = age_since(memory.now_ms, mark.at);
  if (!mark.kind.has_value() || !age.has_value() || *age >= SABOTAGE_EFFECT_MS) return;
  if (*mark.kind == Sabotage::ShowWires) draw_wires(canvas, mx);
  if (*mark.kind == Sabotage::WrongVolunteer) {
    draw_volunteer(canvas, float(*age), float(memory.now_ms));
  }
}

// Sparkles circling the magician, the ring widening from 30 to 100 px in 980 ms.
void draw_sparkle_ring(Canvas& canvas, float mx, float g, int32_t count, uint32_t colour) {
  const float r = std::min(g / 14.0f, 70.0f) + 30.0f;
  for (int32_t i = 0; i < count; ++i) {
    const float theta = 2.0f * std::numbers::pi_v<float> * float(i) / float(count) + g / 900.0f;
    const float x = mx + r * std::cos(theta);
    const float y = 130.0f + 0.6f * r * std::sin(theta);
    draw_line(canvas, x - 4.0f, y, x + 4.0f, y, 2.0f, colour);
    draw_line(canvas, x, y - 4.0f, x, y + 4.0f, 2.0f, colour);
  }
}

// The botched trick's prop comes up beside him and bounces to rest in 600 ms.
void draw_botch_prop(Canvas& canvas, const StageFrame& frame, float mx, float g) {
  if (!frame.show.trick.has_value() || *frame.show.trick >= TRICK_COUNT) return;
  const uint8_t prop = trick_record(*frame.show.trick).botch_prop;
  const float y =
      192.0f - 40.0f * (1.0f - std::min(g / 600.0f, 1.0f)) * std::fabs(std::sin(g / 90.0f));
  draw_prop_art(canvas, frame.pictures, prop, mx + 70.0f, y, 52);
}

// Shown while the result stands, and at least 2500 ms after the grade.
void draw_grade_effect(Canvas& canvas, const StageFrame& frame, float mx) {
  const GradeMark& mark = frame.memory.grade_shown;
  const std::optional<uint64_t> age = age_since(frame.memory.now_ms, mark.at);
  if (!mark.grade.has_value() || !age.has_value()) return;
  if (frame.show.phase != Phase::Result && *age >= GRADE_EFFECT_MS) return;
  const float g = float(*age);
  switch (*mark.grade) {
    case Grade::Perfect:
      draw_sparkle_ring(canvas, mx, g, 14, GOLD);
      break;
    case Grade::Good:
      draw_sparkle_ring(canvas, mx, g, 8, GOLD);
      break;
    case Grade::Accident:
      draw_sparkle_ring(canvas, mx, g, 8, ACCIDENT_SPARKLE);
      break;
    case Grade::Botched:
      draw_botch_prop(canvas, frame, mx, g);
      break;
    case Grade::Shaky:
      break;
  }
}

}  // namespace

void draw_magician_effects(Canvas& canvas, const StageFrame& frame) {
  // Both follow him where he stands, in the cabinet too, his shake included.
  const float mx = magician_stage_x(frame.memory, frame.show.stage_mood, frame.memory.now_ms);
  draw_sabotage_effect(canvas, frame.memory, mx);
  draw_grade_effect(canvas, frame, mx);
}
