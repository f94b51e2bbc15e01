// The frame loop, step by step in its fixed order.
#include "main/frame_loop.h"

#include <algorithm>
#include <thread>

#include "main/args.h"
#include "render/frame.h"
#include "save/save.h"
#include "ui/pointer.h"

namespace {

constexpr std::chrono::nanoseconds FRAME_PERIOD{16'666'668};
constexpr std::chrono::nanoseconds RESTING_PERIOD = 2 * FRAME_PERIOD;
constexpr std::chrono::seconds REST_AFTER{5};
constexpr uint32_t MAX_STEP_MS = 100;
constexpr const char* WEEK_NOT_SAVED = "This week could not be saved.";
constexpr const char* PROGRESS_FORGOTTEN = "Progress forgotten.";
constexpr const char* SAVE_NOT_DELETED = "The save could not be deleted.";

// Forget progress from the title menu: delete, reload, and start afresh.
void forget_progress(GameSession& s) {
  const bool deleted = forget();
  s.progress = load();
  s.menu.weeks_worked = s.progress.weeks_played;
  s.menu.status_message = deleted ? PROGRESS_FORGOTTEN : SAVE_NOT_DELETED;
  replace_show(s);
}

void record_week(GameSession& s) {
  const SaveData record = week_record(s.show);
  if (write_week(record)) {
    s.progress = record;
    s.menu.weeks_worked = s.progress.weeks_played;
  } else {
    s.menu.status_message = WEEK_NOT_SAVED;
  }
}

bool has_event(const std::vector<uint32_t>& events, EventKind kind) {
  return std::any_of(events.begin(), events.end(),
                     [kind](uint32_t word) { return event_kind(word) == kind; });
}

}  // namespace

PointF canvas_pointer(int32_t window_x, int32_t window_y, const Placement& placement) {
  const uint32_t scale = std::max<uint8_t>(placement.scale, 1);
  const auto axis = [scale](int64_t at, uint32_t size) {
    return at < 0 ? 0.0f : float(std::min(uint64_t(at) / scale, uint64_t(size - 1)));
  };
  return {axis(int64_t(window_x) - placement.x, CANVAS_WIDTH),
          axis(int64_t(window_y) - placement.y, CANVAS_HEIGHT)};
}

std::chrono::nanoseconds frame_period(Phase phase, std::chrono::nanoseconds untouched) {
  return phase == Phase::Title && untouched >= REST_AFTER ? RESTING_PERIOD : FRAME_PERIOD;
}

uint32_t step_length_ms(std::chrono::nanoseconds since_previous) {
  const auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(since_previous).count();
  return uint32_t(std::clamp<int64_t>(ms, 0, MAX_STEP_MS));
}

void replace_show(GameSession& s) { s.show = new_show(derive_seed(s.args), s.progress); }

FrameEnd step_frame(GameSession& s, const FrameInput& in, uint64_t now_ms) {
  // 1. Timing: the input layer gets the uncapped interval for its wall-clock rules.
  set_frame_time(std::chrono::duration<float>(in.since_previous).count());

  // 2. Focus: losing it lets go of a held station before anything else.
  s.actions.clear();
  if (s.was_active && !in.active)
    if (const auto release = drop_gestures()) s.actions.push(*release);
  s.was_active = in.active;

  // 3. Keys, then the pointer.
  key_actions(in.keys, s.show.phase, s.actions);
  s.pointer_actions.clear();
  read_pointer(InputFrame{in.x, in.y, in.left, in.right, in.keys.escape}, s.show,
               s.pointer_actions);
  for (const BotAction& action : s.pointer_actions) s.actions.push(action);

  // 4. The audio device opens on the first sign of the player (once per run).
  if (any_key(in.keys) || in.left || in.active) open_device(s.audio);

  // 5. Title menu and credits.
  const MenuOutcome menu = title_menu(s.menu, s.show.phase, in.keys.escape, gesture_state());
  if (menu.quit) return FrameEnd::Quit;
  if (menu.discard_actions) s.actions.clear();
  if (menu.next_volume) {
    change_volume(s.audio);
    s.menu.volume_word = volume_word(s.audio.volume_level, s.audio.muted);
  }
  if (menu.forget_progress) forget_progress(s);

  // 6 and 7. Actions, then time.
  for (const BotAction& action : s.actions) {
    if (action.kind == BotAction::Kind::Start) s.menu.status_message.clear();
    apply(s.show, action);
  }
  tick_into(s.show, step_length_ms(in.since_previous), s.events);
  const std::vector<uint32_t>& events = s.events;

  // 8. A finished week is written at once; a failed write keeps the old record.
  if (has_event(events, EventKind::WeekEnded)) record_week(s);

  // 9. A finished week back on the title gets a fresh show from the saved record.
  if (s.previous_phase == Phase::Ending && s.show.phase == Phase::Title) replace_show(s);
  s.previous_phase = s.show.phase;

  // 10. Sounds follow the events and the phase, every frame, so a bank that
  // arrives or a cut that falls due is seen on time.
  play_events(s.audio, events, now_ms);
  update_for_phase(s.audio, s.show);

  // 11. Draw.
  compose_frame(s.render, s.canvas, s.show, s.menu, gesture_state(), now_ms, events);
  return FrameEnd::Continue;
}

namespace {

// Whether the player did anything between two frames' input.
bool touched(const FrameInput& before, const FrameInput& now) {
  return now.x != before.x || now.y != before.y || now.left != before.left ||
         now.right != before.right || now.active != before.active || any_key(now.keys);
}

KeyFrame read_keys(const PlatformWindow& window) {
  KeyFrame keys;
  keys.space = key_state(window, Key::Space).pressed;
  keys.enter = key_state(window, Key::Enter).pressed;
  keys.escape = key_state(window, Key::Escape).pressed;
  keys.digit1 = key_state(window, Key::Digit1).pressed;
  keys.digit2 = key_state(window, Key::Digit2).pressed;
  keys.digit3 = key_state(window, Key::Digit3).pressed;
  return keys;
}

}  // namespace

void run_frame_loop(PlatformWindow& window, GameSession& session) {
  using Clock = std::chrono::steady_clock;
  const Clock::time_point loop_start = Clock::now();
  Clock::time_point previous_frame = loop_start;
  Clock::time_point pacing_point = loop_start;
  Clock::time_point last_touch = loop_start;
  FrameInput previous_input;
  if (!window_open(window)) return;

  while (true) {
    const Clock::time_point now = Clock::now();
    FrameInput input;
    input.since_previous = now - previous_frame;
    previous_frame = now;
    input.active = window_active(window);
    const PointerState pointer = pointer_state(window);
    const PointF at = canvas_pointer(pointer.x, pointer.y, picture_placement(window));
    input.x = at.x;
    input.y = at.y;
    input.left = pointer.left;
    input.right = pointer.right;
    input.keys = read_keys(window);
    if (touched(previous_input, input)) last_touch = now;
    previous_input = input;

    const auto now_ms = uint64_t(
        std::chrono::duration_cast<std::chrono::milliseconds>(now - loop_start).count());
    if (step_frame(session, input, now_ms) == FrameEnd::Quit) return;
    if (!present(window, session.canvas, &session.render.kept.changed)) return;

    std::this_thread::sleep_until(pacing_point +
                                  frame_period(session.show.phase, Clock::now() - last_touch));
    pacing_point = Clock::now();
    if (!window_open(window)) return;
  }
}
