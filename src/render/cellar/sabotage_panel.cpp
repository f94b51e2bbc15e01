// The sabotage panel at the cellar's right edge: a lever, a wheel and a chute,
// each in the band of its hotspot, with their marks, hold ring and labels.
#include <algorithm>
#include <cmath>
#include <numbers>
#include <string_view>

#include "render/cellar/cellar_shared.h"
#include "render/cellar/cellar_view.h"
#include "render/palette.h"
#include "render/render_state.h"
#include "sim/show.h"
#include "ui/gesture_state.h"
#include "ui/hotspots.h"

namespace {

constexpr uint32_t WARNING_RED = 0xC0503A;
constexpr uint32_t DARK_RED = 0x5E2D21;
constexpr uint32_t ARM_BROWN = 0x6A3A30;
constexpr uint32_t STEEL = 0xB8B0A0;
constexpr uint32_t RING_TRACK = 0x554E45;
constexpr uint32_t TICK = 0xD9D2C2;

constexpr float DEVICE_X = 904.0f;  // the centre of every band's glow and ring
constexpr float ASLEEP = 0.45f;     // how far a band sinks toward the night outside Rig
constexpr int32_t RING_BEADS = 40;  // a full hold
constexpr int32_t LABEL_RIGHT = 952;

struct Labels {
  std::string_view short_label;
  std::string_view long_label;
};

// By Sabotage kind.
constexpr Labels LABELS[SABOTAGE_COUNT] = {
    {"False bottom", "Hold to drop the false bottom (1)"},
    {"Show the wires", "Hold to show the wires (2)"},
    {"Wrong volunteer", "Hold to send the wrong volunteer (3)"},
};

// A device's band, the box of its hotspot.
struct Band {
  int32_t y, h;
  float mid() const { return float(y + h / 2); }
};

Band band_of(uint8_t kind) {
  const HotRect& spot = SABOTAGE_HOTSPOTS[kind];
  return {spot.top, spot.bottom - spot.top};
}

// The lever leans left until it is thrown to the right.
void draw_lever(Canvas& canvas, int32_t y, bool active, bool used) {
  draw_panel(canvas, 886, y + 8, 14, 52, INK);
  const float b = used ? 1.2f : -1.2f;
  const float pivot_y = float(y + 50);
  const float end_x = 893.0f + 34.0f * std::sin(b), end_y = pivot_y - 34.0f * std::cos(b);
  draw_line(canvas, 893.0f, pivot_y, end_x, end_y, 4.0f, active ? HEADLINE_RED : ARM_BROWN);
  fill_disc(canvas, end_x, end_y, 6.5f, INK);
  fill_disc(canvas, end_x, end_y, 5.0f, GOLD);
}

void draw_wheel(Canvas& canvas, int32_t y, bool active) {
  const float cy = float(y + 30);
  fill_disc(canvas, 890.0f, cy, 17.5f, INK);
  fill_disc(canvas, 890.0f, cy, 16.0f, BEAM);
  fill_ring(canvas, 890.0f, cy, 12.0f, 2.0f, STEEL);
  draw_line(canvas, 890.0f, cy, 890.0f, float(y + 12), 1.0f, STEEL);
  draw_panel(canvas, 910, y + 22, 18, 14, active ? GOLD : IRON);
}

void draw_chute(Canvas& canvas, int32_t y) {
  draw_panel(canvas, 868, y + 4, 64, 50, BEAM);
  fill_rect(canvas, 876, y + 12, 48, 34, INK);
  draw_line(canvas, 876.0f, float(y + 46), 924.0f, float(y + 12), 3.0f, PLANK);
}

// A tick once used tonight; the lever and wheel show a cross until then.
void draw_mark(Canvas& canvas, Sabotage kind, int32_t y, bool active, bool used) {
  const float top = float(y);
  if (used) {
    draw_line(canvas, 931.0f, top + 14.0f, 936.0f, top + 20.0f, 2.0f, TICK);
    draw_line(canvas, 936.0f, top + 20.0f, 946.0f, top + 6.0f, 2.0f, TICK);
    return;
  }
  if (kind == Sabotage::WrongVolunteer) return;
  const uint32_t colour = active ? WARNING_RED : DARK_RED;
  draw_line(canvas, 931.0f, top + 7.0f, 945.0f, top + 21.0f, 3.0f, colour);
  draw_line(canvas, 931.0f, top + 21.0f, 945.0f, top + 7.0f, 3.0f, colour);
}

// The hold in progress as beads round a track, clockwise from the top.
void draw_hold_ring(Canvas& canvas, float cy, float progress) {
  constexpr float RADIUS = 26.0f;
  constexpr float PI = std::numbers::pi_v<float>;
  fill_ring(canvas, DEVICE_X, cy, RADIUS, 2.0f, RING_TRACK);
  // The press fires at a full ring; the cap only guards a value past it.
  const int32_t beads = std::min(trunc_i32(float(RING_BEADS) * progress), RING_BEADS);
  for (int32_t i = 0; i < beads; ++i) {
    const float a = 2.0f * PI * float(i) / float(RING_BEADS) - PI / 2.0f;
    fill_disc(canvas, DEVICE_X + RADIUS * std::cos(a), cy + RADIUS * std::sin(a), 2.5f,
              WARNING_RED);
  }
}

// A device as drawn this frame.
struct DeviceLook {
  uint8_t kind;
  bool active;  // offered in Rig: lit, with its warning light
  bool used;    // tonight already
  float hold;   // the hold ring's progress, negative without a ring
};

// The lever, wheel or chute, its mark and its hold ring.
void draw_device(Canvas& canvas, const DeviceLook& look) {
  const auto kind = Sabotage(look.kind);
  const Band band = band_of(look.kind);
  switch (kind) {
    case Sabotage::DropFalseBottom:
      draw_lever(canvas, band.y, look.active, look.used);
      break;
    case Sabotage::ShowWires:
      draw_wheel(canvas, band.y, look.active);
      break;
    case Sabotage::WrongVolunteer:
      draw_chute(canvas, band.y);
      break;
  }
  draw_mark(canvas, kind, band.y, look.active, look.used);
  if (look.hold >= 0.0f) draw_hold_ring(canvas, band.mid(), look.hold);
}

// A paper tag ending at x = 952 whatever its width, so a long one reaches
// left over the stations.
struct LabelBox {
  int32_t x, y, w, h;
};

LabelBox label_box(const RenderState& state, const Band& band, std::string_view text) {
  const int32_t w = measure_text(state.fonts, Face::Text, text);
  const int32_t l = line_height(state.fonts, Face::Text);
  return {LABEL_RIGHT - (w + 18), band.y + band.h - l - 6, w + 18, l + 6};
}

void draw_label(const RenderState& state, Canvas& canvas, const LabelBox& box,
                std::string_view text) {
  draw_panel(canvas, box.x, box.y, box.w, box.h, TOOLTIP_PAPER);
  fill_rect(canvas, box.x + 1, box.y + 1, 4, box.h - 2, WARNING_RED);
  draw_text(canvas, state.fonts, Face::Text, text, box.x + 11, box.y + 3, BODY_BROWN);
}

}  // namespace

// The warning lights pulse and, outside Rig, the night darkens each band over
// the lamplit wall: those are drawn every frame, the devices and labels kept.
void draw_sabotage_panel(RenderState& state, Canvas& canvas, const Show& show,
                         const GestureState& gesture) {
  const float t = cellar_clock(state);
  const bool rig = show.phase == Phase::Rig;
  for (uint8_t k = 0; k < SABOTAGE_COUNT; ++k) {
    const Band band = band_of(k);
    const bool ring = gesture.progress_shown && gesture.progress_item == k;
    const DeviceLook look{k, rig && show.sabotage_offered[k], show.sabotage_kinds[k],
                          ring ? gesture.progress_value : -1.0f};
    if (look.active) {
      glow(canvas, DEVICE_X, band.mid(), 52.0f, WARNING_RED,
           0.18f + 0.1f * (0.5f + 0.5f * std::sin(float(k) + t / 500.0f)));
    }
    draw_kept(state.kept, KeptLayerId(uint8_t(KeptLayerId::SabotageFirst) + k), canvas,
              LayerKey().add(look.kind).add(look.active).add(look.used).add(look.hold),
              [&](Canvas& c) { draw_device(c, look); });
    if (!rig) blend_rect(canvas, 856, band.y, 96, band.h, NIGHT, ASLEEP);
  }
  if (!rig) return;
  for (uint8_t k = 0; k < SABOTAGE_COUNT; ++k) {
    if (!show.sabotage_offered[k] || show.sabotage_kinds[k]) continue;
    const bool hovered = contains(SABOTAGE_HOTSPOTS[k], gesture.pointer_x, gesture.pointer_y);
    const std::string_view text = hovered ? LABELS[k].long_label : LABELS[k].short_label;
    const LabelBox box = label_box(state, band_of(k), text);
    glow(canvas, float(box.x + box.w / 2), float(box.y + box.h / 2), 0.6f * float(box.w),
         LAMP_LIGHT, 0.22f);
    draw_kept(state.kept, KeptLayerId(uint8_t(KeptLayerId::SabotageLabelFirst) + k), canvas,
              LayerKey().add_text(text).add_fonts(state.fonts),
              [&](Canvas& c) { draw_label(state, c, box, text); });
  }
}
