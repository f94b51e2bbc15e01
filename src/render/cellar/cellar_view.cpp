// The cellar view: the brick room, its two lamps, the shelves and their slots,
// then the stations, the sabotage panel and the trick card in that order.
#include "render/cellar/cellar_view.h"

#include <algorithm>
#include <cmath>
#include <optional>

#include "render/cellar/cellar_shared.h"
#include "render/icons.h"
#include "render/palette.h"
#include "render/render_state.h"
#include "render/widgets.h"
#include "sim/content.h"
#include "sim/show.h"
#include "ui/gesture_state.h"
#include "ui/hotspots.h"

namespace {

constexpr uint32_t MORTAR = 0x261C15;
constexpr uint32_t LAMP_BODY = 0x5A4A30;
constexpr uint32_t SMALL_FLAME = 0xFFE6A0;
constexpr uint32_t NICHE = 0x150F0B;
constexpr uint32_t NICHE_LIP = 0x2A2018;
constexpr uint32_t TAKEN_MARK = 0x3A2C20;
constexpr uint32_t RING = 0xD9D2C2;

constexpr int32_t CELLAR_TOP = 264;

// Brick courses 19 rows tall from row 266, bricks 40 wide, odd courses offset by half.
constexpr int32_t COURSES = 14;
constexpr int32_t COURSE_TOP = 266;
constexpr int32_t COURSE_HEIGHT = 19;
constexpr int32_t BRICK_WIDTH = 40;
constexpr int32_t JOINTS_PER_COURSE = 25;

constexpr int32_t POST_XS[] = {300, 516, 848};

// The shelves' grid: slot s sits in column s % 4, row s / 4.
constexpr int32_t SLOT_PITCH_X = 72;
constexpr int32_t SLOT_PITCH_Y = 88;
constexpr int32_t SHELF_ROWS = 3;
constexpr int32_t SLOT_PROP_SIZE = 44;

void draw_room(Canvas& canvas) {
  const int32_t width = int32_t(canvas.width);
  fill_rect(canvas, 0, CELLAR_TOP, width, int32_t(canvas.height) - CELLAR_TOP, NIGHT);
  // The mortar is one-pixel lines along the axes between whole-pixel ends: the
  // line from (0, y) to (960, y) stamps exactly the pixels x = 0..960 of row y,
  // and a joint from (x, y) to (x, y + 19) the rows y..y + 19 (reaching the next
  // course's line) of column x. Filled as those rectangles, not stamp by stamp.
  for (int32_t k = 0; k < COURSES; ++k) {
    const int32_t y = COURSE_TOP + COURSE_HEIGHT * k;
    fill_rect(canvas, 0, y, int32_t(CANVAS_WIDTH) + 1, 1, MORTAR);
    const int32_t offset = k % 2 == 1 ? BRICK_WIDTH / 2 : 0;
    for (int32_t j = 0; j < JOINTS_PER_COURSE; ++j) {
      fill_rect(canvas, BRICK_WIDTH * j + offset, y, 1, COURSE_HEIGHT + 1, MORTAR);
    }
  }
  fill_rect(canvas, 0, 262, width, 6, BEAM);
  for (const int32_t x : POST_XS) fill_rect(canvas, x, 262, 6, 278, BEAM);
  fill_rect(canvas, 0, 528, width, 12, BEAM);
}

// The main lamp's glass: amber in a quiet cellar, near white in a famous one.
uint32_t glass_colour(float l) {
  const float a = std::clamp(0.6f * l, 0.0f, 1.0f);
  const auto channel = [](float v) { return uint32_t(std::lround(v)); };
  return channel(242.0f + 13.0f * a) << 16 | channel(182.0f + 73.0f * a) << 8 |
         channel(82.0f + 173.0f * a);
}

// `hidden`: what a sheet covers this frame, left unlit.
void draw_lamps(Canvas& canvas, float legend, float t, Rect hidden) {
  const float l = std::clamp(legend / 100.0f, 0.0f, 1.0f);
  const float flicker = 1.0f + 0.04f * std::sin(t / 90.0f) + 0.02f * std::sin(t / 37.0f);

  glow_around(canvas, hidden, 598.0f, 281.0f, (150.0f + 210.0f * l) * flicker, LAMP_LIGHT,
              0.22f + 0.28f * l);
  for (int32_t y = 264; y <= 268; ++y) fill_disc(canvas, 598.0f, float(y), 1.0f, IRON);
  draw_panel(canvas, 588, 268, 20, 30, LAMP_BODY);
  fill_rect(canvas, 592, 273, 12, 18, glass_colour(l));
  fill_rect(canvas, 586, 266, 24, 4, IRON);

  glow_around(canvas, hidden, 150.0f, 280.0f, 190.0f * flicker, LAMP_LIGHT, 0.2f);
  fill_rect(canvas, 140, 268, 20, 4, IRON);
  fill_disc(canvas, 150.0f, 264.0f, 3.0f * flicker, SMALL_FLAME);
}

void draw_shelves(Canvas& canvas) {
  for (int32_t r = 0; r < SHELF_ROWS; ++r) {
    const int32_t y = 352 + SLOT_PITCH_Y * r;
    fill_rect(canvas, 4, y, 294, 7, INK);
    fill_rect(canvas, 5, y + 1, 292, 5, PLANK);
    const float top = float(y + 6), tip = float(y + 20);
    for (const float x : {24.0f, 268.0f}) {
      const PointF bracket[] = {{x, top}, {x + 14.0f, top}, {x, tip}};
      fill_polygon(canvas, bracket, BEAM);
    }
  }
}

// The prop the player should fetch next: the first pending step's, while the
// night shows props and it is not already in hand.
std::optional<uint8_t> needed_prop(const Show& show) {
  const StepView* step = first_pending_step(show);
  if (!step || !step->show_prop || !step->needs_prop) return std::nullopt;
  if (in_hand(show, step->prop)) return std::nullopt;
  return step->prop;
}

// Everything the slots need to know about the hand and the step, once per frame.
struct SlotFocus {
  std::optional<uint8_t> hovered;
  std::optional<uint8_t> needed;
  float t;
};

// A slot is drawn in steps: its niche (with the mark of a prop taken in hand),
// the hover light, the needed prop's light and its ring, then the prop. The
// lights blend over the lamplit wall and the ring pulses, so those live steps
// are drawn every frame; the steps between them are kept, in pieces. The
// hovered slot's light and the needed slot's light and ring leave at most
// three pieces that draw anything (the needed light and its ring are adjacent).
enum class SlotStep : uint8_t { Niche, HoverLight, NeededLight, Ring, Prop };
constexpr uint8_t SLOT_STEPS = 5;
constexpr uint8_t SHELF_STEPS = SHELF_SLOTS * SLOT_STEPS;  // every slot's steps in drawing order

bool is_live(SlotStep step) {
  return step == SlotStep::HoverLight || step == SlotStep::NeededLight || step == SlotStep::Ring;
}

// Whether a step draws anything at this slot.
bool step_shows(const Show& show, uint8_t slot, SlotStep step, const SlotFocus& focus) {
  const uint8_t prop = show.shelf[slot];
  if (step == SlotStep::Niche) return true;
  if (prop == NONE_U8 || in_hand(show, prop)) return false;
  switch (step) {
    case SlotStep::HoverLight:
      return focus.hovered == slot;
    case SlotStep::NeededLight:
    case SlotStep::Ring:
      return focus.needed == prop;
    default:
      return true;
  }
}

void draw_slot_step(const RenderState& state, Canvas& canvas, const Show& show, uint8_t slot,
                    SlotStep step, const SlotFocus& focus) {
  const int32_t c = slot % 4, y0 = SLOT_PITCH_Y * (slot / 4);
  const float cx = float(43 + SLOT_PITCH_X * c);
  const float cy = float(326 + y0);
  const uint8_t prop = show.shelf[slot];
  switch (step) {
    case SlotStep::Niche:
      fill_rect(canvas, 14 + SLOT_PITCH_X * c, 286 + y0, 58, 66, NICHE);
      fill_rect(canvas, 14 + SLOT_PITCH_X * c, 286 + y0, 58, 2, NICHE_LIP);
      // The prop in hand stays on the shelf; its niche keeps only a mark.
      if (prop != NONE_U8 && in_hand(show, prop)) {
        fill_rect(canvas, 27 + SLOT_PITCH_X * c, 348 + y0, 32, 3, TAKEN_MARK);
      }
      break;
    case SlotStep::HoverLight:
      glow(canvas, cx, float(318 + y0), 40.0f, LAMP_LIGHT, 0.35f);
      break;
    case SlotStep::NeededLight:
      glow(canvas, cx, cy, 46.0f, LAMP_LIGHT, 0.3f);
      break;
    case SlotStep::Ring:
      fill_ring(canvas, cx, cy, 30.0f + 3.0f * std::sin(focus.t / 160.0f), 2.0f, RING);
      break;
    case SlotStep::Prop:
      draw_prop_art(canvas, state.pictures, prop, cx, cy, SLOT_PROP_SIZE);
      break;
  }
}

// The shelves (with the first piece) and the steps from..to-1 that are not live.
void draw_shelf_piece(RenderState& state, Canvas& canvas, const Show& show, const SlotFocus& focus,
                      uint8_t piece, uint8_t from, uint8_t to) {
  LayerKey key;
  key.add(from).add(to).add(show.holding).add(show.held_prop).add_pictures(state.pictures);
  for (const uint8_t prop : show.shelf) key.add(prop);
  const auto id = KeptLayerId(uint8_t(KeptLayerId::ShelvesFirst) + piece);
  draw_kept(state.kept, id, canvas, key, [&](Canvas& c) {
    if (from == 0) draw_shelves(c);
    for (uint8_t i = from; i < to; ++i) {
      const uint8_t slot = i / SLOT_STEPS;
      const auto step = SlotStep(i % SLOT_STEPS);
      if (!is_live(step) && step_shows(show, slot, step, focus)) {
        draw_slot_step(state, c, show, slot, step, focus);
      }
    }
  });
}

void draw_slots(RenderState& state, Canvas& canvas, const Show& show,
                const GestureState& gesture) {
  SlotFocus focus{std::nullopt, std::nullopt, cellar_clock(state)};
  if (show.phase == Phase::Rig) {
    focus.hovered = shelf_slot_at(gesture.pointer_x, gesture.pointer_y);
    focus.needed = needed_prop(show);
  }
  uint8_t piece = 0;
  uint8_t from = 0;
  for (uint8_t i = 0; i < SHELF_STEPS; ++i) {
    const uint8_t slot = i / SLOT_STEPS;
    const auto step = SlotStep(i % SLOT_STEPS);
    if (!is_live(step) || !step_shows(show, slot, step, focus)) continue;
    if (i > from) draw_shelf_piece(state, canvas, show, focus, piece++, from, i);
    draw_slot_step(state, canvas, show, slot, step, focus);
    from = uint8_t(i + 1);
  }
  draw_shelf_piece(state, canvas, show, focus, piece, from, SHELF_STEPS);

  if (!focus.hovered) return;
  const uint8_t prop = show.shelf[*focus.hovered];
  if (prop >= PROP_COUNT || in_hand(show, prop)) return;
  const uint8_t slot = *focus.hovered;
  draw_kept(state.kept, KeptLayerId::SlotTooltip, canvas,
            LayerKey().add(slot).add(prop).add_fonts(state.fonts), [&](Canvas& c) {
              draw_tooltip(state, c, prop_record(prop).name, 43 + SLOT_PITCH_X * (slot % 4),
                           366 + SLOT_PITCH_Y * (slot / 4));
            });
}

}  // namespace

void draw_cellar(RenderState& state, Canvas& canvas, const Show& show,
                 const GestureState& gesture) {
  draw_keyed(state.kept, KeptLayerId::CellarRoom, canvas, LayerKey(),
             [](Canvas& c) { draw_room(c); });
  draw_lamps(canvas, show.legend, cellar_clock(state), state.kept.covered);
  draw_slots(state, canvas, show, gesture);
  draw_stations(state, canvas, show, gesture);
  draw_sabotage_panel(state, canvas, show, gesture);
  draw_trick_card(state, canvas, show, gesture);
}
