// The trick's recipe in the cellar's bottom-right corner: the card of its steps
// while it is announced and graded, the pinned note while it is rigged.
#include <algorithm>

#include "render/cellar/cellar_shared.h"
#include "render/cellar/cellar_view.h"
#include "render/icons.h"
#include "render/palette.h"
#include "render/render_state.h"
#include "render/sheet_print.h"
#include "sim/show.h"

namespace {

constexpr uint32_t NOTE_PAPER = 0xACA086;
constexpr uint32_t NOTE_FOLD = 0x796F5D;

constexpr int32_t CARD_X = 754;
constexpr int32_t CARD_WIDTH = 198;
constexpr int32_t COLUMNS_WIDTH = 190;  // shared among the steps' columns
constexpr int32_t MAX_COLUMN = 48;
constexpr int32_t CARD_PROP_SIZE = 24;

// Below this much patience the note names the next station even on nights
// that hide it.
constexpr float NOTE_PATIENCE_HINT = 0.4f;

// What a column shows in place of a prop or station the night keeps hidden.
void draw_hidden(const RenderState& state, Canvas& canvas, int32_t centre_x, int32_t y) {
  print_centred(canvas, state.fonts, Face::Text, "?", centre_x, y, BODY_BROWN);
}

void draw_column(const RenderState& state, Canvas& canvas, const StepView& step, int32_t x) {
  const float fx = float(x);
  if (step.needs_prop && step.show_prop) {
    draw_prop_art(canvas, state.pictures, step.prop, fx, 496.0f, CARD_PROP_SIZE);
  } else if (step.needs_prop) {
    draw_hidden(state, canvas, x, 487);
  }
  if (step.show_station) {
    draw_station_icon(canvas, step.station, fx, 520.0f, step.hold_ms != 0);
  } else {
    draw_hidden(state, canvas, x, 510);
  }
  if (step.done) {
    draw_line(canvas, fx - 12.0f, 500.0f, fx - 4.0f, 510.0f, 3.0f, HEADLINE_RED);
    draw_line(canvas, fx - 4.0f, 510.0f, fx + 14.0f, 486.0f, 3.0f, HEADLINE_RED);
  }
}

void draw_card(const RenderState& state, Canvas& canvas, std::span<const StepView> steps) {
  draw_panel(canvas, CARD_X, 478, CARD_WIDTH, 58, PAPER);
  fill_disc(canvas, 853.0f, 481.0f, 3.0f, IRON);
  const int32_t n = int32_t(steps.size());
  const int32_t c = std::min(COLUMNS_WIDTH / n, MAX_COLUMN);
  const int32_t first_x = CARD_X + (CARD_WIDTH - n * c) / 2 + c / 2;
  for (int32_t i = 0; i < n; ++i) {
    const int32_t x = first_x + i * c;
    draw_column(state, canvas, steps[size_t(i)], x);
    if (i + 1 < n) {
      const float divider_x = float(x + c / 2);
      draw_line(canvas, divider_x, 488.0f, divider_x, 526.0f, 1.0f, PAPER_RULE);
    }
  }
}

void draw_note(Canvas& canvas, const Show& show, const StepView& next) {
  const PointF paper[] = {{908, 494}, {954, 490}, {960, 534}, {911, 536}};
  const PointF fold[] = {{908, 494}, {917, 493}, {909, 502}};
  fill_polygon_outlined(canvas, paper, NOTE_PAPER);
  fill_polygon(canvas, fold, NOTE_FOLD);
  fill_disc(canvas, 932.0f, 495.0f, 2.0f, IRON);
  if (next.show_station || show.patience_fraction < NOTE_PATIENCE_HINT) {
    draw_station_icon(canvas, next.station, 933.0f, 512.0f, next.hold_ms != 0);
  }
  fill_rect(canvas, 900, 528, 60, 12, BEAM);  // the bottom beam over the note's foot
}

}  // namespace

// The card or note (or nothing) as a kept layer: what it shows is all in its key.
void draw_trick_card(RenderState& state, Canvas& canvas, const Show& show, const GestureState&) {
  const std::span<const StepView> steps = steps_in_use(show);
  const bool card =
      (show.phase == Phase::Announce || show.phase == Phase::Result) && !steps.empty();
  const StepView* next = show.phase == Phase::Rig ? first_pending_step(show) : nullptr;
  LayerKey key;
  key.add(card).add(next != nullptr);
  if (card) {
    key.add_pictures(state.pictures).add_fonts(state.fonts);
    for (const StepView& step : steps) {
      key.add(step.needs_prop).add(step.show_prop).add(step.prop).add(step.show_station);
      key.add(step.station).add(step.hold_ms != 0).add(step.done);
    }
  } else if (next) {
    key.add(next->station).add(next->hold_ms != 0);
    key.add(next->show_station || show.patience_fraction < NOTE_PATIENCE_HINT);
  }
  draw_kept(state.kept, KeptLayerId::TrickCard, canvas, key, [&](Canvas& c) {
    if (card) {
      draw_card(state, c, steps);
    } else if (next) {
      draw_note(c, show, *next);
    }
  });
}
