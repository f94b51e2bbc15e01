// Small pieces the cellar's room, machines, trick card and guidance hint share.
#include "render/cellar/cellar_shared.h"

#include <algorithm>

#include "render/icons.h"
#include "render/render_state.h"
#include "sim/show.h"

std::span<const StepView> steps_in_use(const Show& show) {
  // The count is capped at step_view's size, so a step_count larger than the array never reads
  // past its end.
  return std::span(show.step_view).first(std::min<size_t>(show.step_count, show.step_view.size()));
}

const StepView* first_pending_step(const Show& show) {
  for (const StepView& step : steps_in_use(show)) {
    if (!step.done) return &step;
  }
  return nullptr;
}

bool in_hand(const Show& show, uint8_t prop) {
  // held_prop counts only while holding is set.
  return show.holding && show.held_prop == prop;
}

bool pending_step_is_ready(const Show& show) {
  const StepView* step = first_pending_step(show);
  // False when every step is done; when the step needs no prop, holding does not matter.
  return step && step->show_prop && (!step->needs_prop || in_hand(show, step->prop));
}

float cellar_clock(const RenderState& state) {
  // The milliseconds since start of memory.now_ms, as a float.
  return float(state.memory.now_ms);
}
