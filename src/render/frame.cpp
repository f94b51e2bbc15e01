// compose_frame: the layer order of each phase, the stage floor and the patience fuse.
#include "render/frame.h"

#include <algorithm>
#include <cmath>

#include "render/cellar/cellar_view.h"
#include "render/overlays.h"
#include "render/palette.h"
#include "render/render_state.h"
#include "render/sheets/end_cards.h"
#include "render/sheets/title_sheet.h"
#include "render/stage/stage_view.h"
#include "render/station_amounts.h"
#include "sim/show.h"
#include "ui/gesture_state.h"
#include "ui/menu.h"

namespace {

constexpr uint32_t FLOOR_WOOD = 0x6B4A30;
constexpr uint32_t FLOOR_POSTS = 0x473222;
constexpr uint32_t CLOSED_TRAPDOOR = 0x573D28;
constexpr uint32_t FUSE_CORD = 0xA88B5A;
constexpr uint32_t FUSE_TWIST = 0x6F5B3C;
constexpr uint32_t FUSE_ASH = 0x3A3530;
constexpr uint32_t FLAME_GLOW = 0xFFB040;
constexpr uint32_t FLAME_CORE = 0xFFF0B0;
constexpr uint32_t SPARKS = 0xFFE080;

constexpr int32_t FLOOR_TOP = 236;
constexpr int32_t FLOOR_ROWS = 16;  // rows 236..251
constexpr int32_t STRIP_TOP = 252;
constexpr int32_t STRIP_ROWS = 12;  // rows 252..263
constexpr int32_t HOLE_WIDTH = 76;
constexpr int32_t LEFT_HOLE_X = 412;
constexpr int32_t RIGHT_HOLE_X = 642;
// A trapdoor counts as open once its station amount passes 0.05, so a door barely starting to move
// still reads as shut.
constexpr float OPEN_THRESHOLD = 0.05f;

constexpr int32_t FUSE_LEFT = 10;
constexpr int32_t FUSE_LENGTH = 940;
constexpr int32_t FUSE_SEGMENT = 3;  // cord segments at x = 10, 13, ... 949
// The last segment's x: 10 + 3 × 313 = 949, one short of FUSE_LEFT + FUSE_LENGTH = 950, so a full
// fuse (end at 950) draws every segment as cord.
constexpr int32_t FUSE_LAST_X = 949;
constexpr float FLAME_Y = 258.0f;

void draw_floor_band(Canvas& canvas) {
  const int32_t width = int32_t(canvas.width);
  fill_rect(canvas, 0, FLOOR_TOP, width, FLOOR_ROWS, FLOOR_WOOD);
  fill_rect(canvas, 0, FLOOR_TOP, width, 2, INK);
  fill_rect(canvas, 0, FLOOR_TOP + FLOOR_ROWS - 2, width, 2, INK);
  // 24 posts, 40 pixels apart, at x = 18, 58, ... 938, inside the band's top and bottom ink edges.
  for (int32_t k = 0; k < 24; ++k) {
    fill_rect(canvas, 18 + 40 * k, FLOOR_TOP + 2, 2, FLOOR_ROWS - 4, FLOOR_POSTS);
  }
}

bool trapdoor_open(const EventMemory& memory, const Show& show, const GestureState& gesture,
                   Station station) {
  return station_amount(memory, show, gesture, uint8_t(station)) > OPEN_THRESHOLD;
}

void draw_trapdoor_holes(Canvas& canvas, bool left, bool right) {
  // Each hole covers the band's full height, ink edges included: an open door shows as a solid ink
  // gap.
  fill_rect(canvas, LEFT_HOLE_X, FLOOR_TOP, HOLE_WIDTH, FLOOR_ROWS, left ? INK : CLOSED_TRAPDOOR);
  fill_rect(canvas, RIGHT_HOLE_X, FLOOR_TOP, HOLE_WIDTH, FLOOR_ROWS, right ? INK : CLOSED_TRAPDOOR);
}

void draw_patience_fuse(Canvas& canvas, int32_t x_end) {
  for (int32_t x = FUSE_LEFT; x <= FUSE_LAST_X; x += FUSE_SEGMENT) {
    const int32_t lift = (x / 3) % 2;  // alternate segments sit a row lower: the twist
    // Segments left of the flame are unburnt cord, 3 × 4 with a twist pixel; from the flame on,
    // only one ash pixel per segment stays.
    if (x < x_end) {
      fill_rect(canvas, x, 256 + lift, 3, 4, FUSE_CORD);
      put_pixel(canvas, x + 1, 256 + lift, FUSE_TWIST);
    } else {
      put_pixel(canvas, x, 258 + lift, FUSE_ASH);
    }
  }
}

void draw_fuse_flame(Canvas& canvas, int32_t x_end, uint64_t now_ms) {
  const float t = float(now_ms);
  // The glow radius pulses between 16.5 and 27.5, and the core between 2.625 and 4.375, on the
  // same sine.
  const float s = std::sin(t / 40.0f);
  const float x = float(x_end);
  glow(canvas, x, FLAME_Y, 22.0f * (1.0f + 0.25f * s), FLAME_GLOW, 0.55f);
  fill_disc(canvas, x, FLAME_Y, 3.5f * (1.0f + 0.25f * s), FLAME_CORE);
  // Four sparks spaced 1.7 radians apart circle a 7 by 5 ellipse centred two rows above the
  // flame's middle.
  for (float offset : {0.0f, 1.7f, 3.4f, 5.1f}) {
    const float a = t / 60.0f + offset;
    put_pixel(canvas, x_end + trunc_i32(7.0f * std::cos(a)), 256 + trunc_i32(5.0f * std::sin(a)),
              SPARKS);
  }
}

// The sheet of paper the phase's overlay paints over the scene, if any.
Rect sheet_over_scene(RenderState& state, const Show& show) {
  // Phases without a paper sheet give an empty Rect, which leaves nothing covered.
  switch (show.phase) {
    case Phase::Title:
      return TITLE_PAPER;
    case Phase::NightCard:
      return night_card_rect(state, show);
    case Phase::NightEnd:
      return NIGHT_END_CARD;
    case Phase::Ending:
      return ending_sheet_rect(state, show);
    default:
      return {};
  }
}

void draw_phase_overlay(RenderState& state, Canvas& canvas, const Show& show, const MenuState& menu,
                        const GestureState& gesture) {
  switch (show.phase) {
    case Phase::Title:
      draw_title_sheet(state, canvas, menu, gesture);
      break;
    case Phase::NightCard:
      draw_night_card(state, canvas, show);
      break;
    case Phase::NightEnd:
      draw_night_end(state, canvas, show, gesture);
      break;
    case Phase::Ending:
      draw_ending(state, canvas, show, gesture);
      break;
    case Phase::Announce:
    case Phase::Rig:
    case Phase::Result:
    case Phase::Between:
      break;
  }
}

}  // namespace

int32_t fuse_end_x(const Show& show) {
  // A negative fraction burns the fuse to its start (x = 10). One above 1, or a phase listed
  // below, gives the full 950. For example, 0.5 gives 10 + 470 = 480.
  float p = std::max(show.patience_fraction, 0.0f);
  const bool full = show.phase == Phase::Title || show.phase == Phase::NightCard ||
                    show.phase == Phase::Announce || show.phase == Phase::Between;
  if (full || p > 1.0f) p = 1.0f;
  return FUSE_LEFT + trunc_i32(float(FUSE_LENGTH) * p);
}

namespace {

// The stage view drawn only where it shows: the floor band and the strip
// below it, then the cellar's room, paint every row from the stage floor down
// opaquely, so whatever the stage spills below (the footlights' light, a
// cabbage rolling off) would only be painted over.
void draw_stage_above_floor(RenderState& state, Canvas& canvas, const Show& show,
                            const GestureState& gesture) {
  const Rect part = canvas.clip;
  const Rect above = {0, 0, int32_t(canvas.width), FLOOR_TOP};
  // An empty clip stands for the whole canvas, so only then is the full area above the floor used.
  const bool whole = part.w <= 0 || part.h <= 0;
  const Rect drawn = whole ? above : intersection(part, above);
  // If the clip lies wholly below the floor there is nothing to draw here, and setting the empty
  // intersection as the clip would widen it to everything.
  if (drawn.w <= 0) return;  // an empty clip would mean the whole canvas
  canvas.clip = drawn;
  draw_stage_view(state, canvas, show, gesture);
  // The caller's clip is put back so the floor, cellar and overlays keep the same clip.
  canvas.clip = part;
}

void draw_frame(RenderState& state, Canvas& canvas, const Show& show, const MenuState& menu,
                const GestureState& gesture, uint64_t now_ms) {
  // Cleared first on every frame so the credits path leaves nothing marked covered.
  state.kept.covered = {};
  if (menu.credits_open) {
    draw_credits_sheet(state, canvas, menu, gesture);
    return;
  }
  // Under the phase's sheet the scene need not be finished.
  state.kept.covered = state.kept.enabled ? sheet_over_scene(state, show) : Rect{};
  canvas.hidden = state.kept.covered;
  draw_stage_above_floor(state, canvas, show, gesture);
  const bool left_open = trapdoor_open(state.memory, show, gesture, Station::TrapdoorLeft);
  const bool right_open = trapdoor_open(state.memory, show, gesture, Station::TrapdoorRight);
  const int32_t x_end = fuse_end_x(show);
  // The key holds the three values the painting reads besides the canvas width, so the floor layer
  // is told apart only when a door or the fuse's end changes.
  draw_kept(state.kept, KeptLayerId::FloorAndFuse, canvas,
            LayerKey().add(left_open).add(right_open).add(x_end), [&](Canvas& c) {
              draw_floor_band(c);
              draw_trapdoor_holes(c, left_open, right_open);
              fill_rect(c, 0, STRIP_TOP, int32_t(c.width), STRIP_ROWS, NIGHT);
              draw_patience_fuse(c, x_end);
            });
  // In Rig the flame is drawn outside the kept layer, since it moves with now_ms. Hidden is
  // cleared only after the cellar, so the hint and the prop in hand always paint in full over it.
  if (show.phase == Phase::Rig) {
    draw_fuse_flame(canvas, x_end, now_ms);
    draw_cellar(state, canvas, show, gesture);
    canvas.hidden = {};
    draw_guidance_hint(state, canvas, show);
    draw_prop_in_hand(state, canvas, show, gesture);
    return;
  }
  draw_cellar(state, canvas, show, gesture);
  // Covered and hidden are both cleared before the overlay, which paints the sheet itself.
  state.kept.covered = {};
  canvas.hidden = {};
  draw_phase_overlay(state, canvas, show, menu, gesture);
}

}  // namespace

void compose_frame(RenderState& state, Canvas& canvas, const Show& show, const MenuState& menu,
                   const GestureState& gesture, uint64_t now_ms, std::span<const uint32_t> cues) {
  // The memory is brought up to date once, before either drawing path, so the measuring pass and
  // every clipped pass read the same memory.
  observe_cues(state, show, now_ms, cues);
  KeptLayers& kept = state.kept;
  // Without kept layers or change tracking, the whole canvas is marked changed and the frame is
  // drawn once, unclipped.
  if (!kept.enabled || !kept.redraw_changes) {
    kept.measured_on = nullptr;
    kept.changed = {};
    kept.changed.add({0, 0, int32_t(canvas.width), int32_t(canvas.height)});
    draw_frame(state, canvas, show, menu, gesture, now_ms);
  } else {
    begin_measuring(kept, canvas);
    // One pass while measuring, then one more draw_frame per measured part, clipped to it. Each
    // pass reads the same show and memory, so they agree.
    draw_frame(state, canvas, show, menu, gesture, now_ms);
    for (const Rect& part : end_measuring(kept, canvas).parts()) {
      canvas.clip = part;
      draw_frame(state, canvas, show, menu, gesture, now_ms);
    }
    // An empty clip restores the whole canvas for later drawing.
    canvas.clip = {};
  }
  // Reached on both paths, so every frame ends its kept-layer bookkeeping.
  finish_kept_frame(kept);
}
