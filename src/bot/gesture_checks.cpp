// Gesture self-checks: scripted hands on the bellows, the rope and a sabotage hotspot.
//
// Every script runs back to back on the thread's one GestureState, so a press left
// open by one script carries into the next, exactly as a player's hand would.
#include "bot/gesture_checks.h"

#include <algorithm>
#include <cstdint>
#include <vector>

#include "ui/pointer.h"

namespace {

using Actions = std::vector<BotAction>;

constexpr float BELLOWS_X = 570.0f;
constexpr float BELLOWS_PRESS_Y = 366.0f;
// The hand presses 34 pixels above the bellows at BELLOWS_PRESS_Y and then jumps to BELLOWS_Y in
// one frame; check_bellows uses that jump to prove that arriving on the bellows is not pumping.
constexpr float BELLOWS_Y = 400.0f;
constexpr float ROPE_X = 343.0f;
constexpr float ROPE_START_Y = 290.0f;
constexpr float ROPE_END_Y = 410.0f;
constexpr float SABOTAGE_X = 904.0f;
// Indexed by sabotage kind, so check_sabotage can press the hotspot of whichever kind the show
// offers first.
constexpr float SABOTAGE_Y[SABOTAGE_COUNT] = {371.0f, 300.0f, 440.0f};

// Station ids as the uint8_t argument that BotAction::hold_station takes, so scripts can compare
// against built actions.
constexpr uint8_t ROPES = uint8_t(Station::Ropes);
constexpr uint8_t BELLOWS = uint8_t(Station::Bellows);

// The scripted hand: feeds frames to read_pointer and keeps what came back.
struct Hand {
  // Held by reference and only read, so the Hand must not outlive the show. actions piles up over
  // every frame until forget() clears it, and that is what lets saw and count look across a whole
  // script.
  const Show& show;
  Actions actions;

  // One frame; returns how many actions it produced.
  std::size_t frame(float x, float y, bool left, bool escape = false) {
    // A fresh list per frame, so the returned size counts only this frame's actions and not ones
    // kept earlier.
    ActionList list;
    // The fourth InputFrame field is false in every script; escape, last, is set only by the Esc
    // step in check_rope.
    read_pointer(InputFrame{x, y, left, false, escape}, show, list);
    actions.insert(actions.end(), list.begin(), list.end());
    return list.size();
  }
  // Compares whole actions, so the kind, the station and the pressed flag must all match; a hold
  // start does not match its release.
  bool saw(BotAction action) const {
    return std::find(actions.begin(), actions.end(), action) != actions.end();
  }
  std::size_t count(BotAction::Kind kind) const {
    return std::size_t(std::count_if(actions.begin(), actions.end(),
                                     [kind](const BotAction& a) { return a.kind == kind; }));
  }
  void forget() { actions.clear(); }
};

std::string action_text(const BotAction& action) {
  switch (action.kind) {
    case BotAction::Kind::Start:
      return "Start";
    case BotAction::Kind::Next:
      return "Next";
    case BotAction::Kind::PickSlot:
      return "PickSlot(" + std::to_string(action.arg) + ")";
    case BotAction::Kind::DropHeld:
      return "DropHeld";
    case BotAction::Kind::UseStation:
      return std::string("UseStation(") + station_name(Station(action.arg)) + ")";
    case BotAction::Kind::HoldStation:
      return std::string("HoldStation(") + station_name(Station(action.arg)) +
             (action.pressed ? ", pressed)" : ", released)");
    case BotAction::Kind::Sabotage:
      // The argument is capped at 2 before it becomes a Sabotage, so any larger argument is
      // printed under the kind numbered 2.
      return std::string("Sabotage(") + sabotage_name(Sabotage(std::min<uint8_t>(action.arg, 2))) +
             ")";
  }
  return "?";
}

std::string listing(const Actions& actions) {
  std::string text = "[";
  for (std::size_t i = 0; i < actions.size(); ++i) {
    if (i > 0) text += ", ";
    text += action_text(actions[i]);
  }
  return text + "]";
}

std::string measured(std::optional<uint32_t> ms) {
  // The word "absent" stands for a hold that never let go within the limit.
  return ms ? std::to_string(*ms) : std::string("absent");
}

// A press on the ropes at the start point, then a steady haul down.
void pull_rope(Hand& hand, uint32_t frames, float pixels_per_frame) {
  // A frame with the button up comes first, so the next frame is a press that begins at the start
  // point rather than a drag from wherever the last script left the hand.
  hand.frame(ROPE_X, ROPE_START_Y, false);
  hand.frame(ROPE_X, ROPE_START_Y, true);
  // k starts at 1, so the first held frame already moves; after n frames the hand is at
  // ROPE_START_Y + n * step, e.g. 31 frames of 4 px end at 414.
  for (uint32_t k = 1; k <= frames; ++k) {
    hand.frame(ROPE_X, ROPE_START_Y + float(k) * pixels_per_frame, true);
  }
}

// Holds the rope still at the end of the pull until the hold lets go; returns the
// number of frames fed, or nothing when it never let go within `limit`.
std::optional<uint32_t> frames_until_let_go(Hand& hand, uint32_t limit) {
  const BotAction let_go = BotAction::hold_station(ROPES, false);
  for (uint32_t fed = 1; fed <= limit; ++fed) {
    // The list is cleared before each frame, so saw sees only that frame; the return counts frames
    // fed including the one that let go, e.g. 1 when the first still frame releases.
    hand.forget();
    hand.frame(ROPE_X, ROPE_END_Y, true);
    if (hand.saw(let_go)) return fed;
  }
  return std::nullopt;
}

std::optional<std::string> check_bellows(Hand& hand) {
  hand.forget();
  hand.frame(BELLOWS_X, BELLOWS_PRESS_Y, false);
  hand.frame(BELLOWS_X, BELLOWS_PRESS_Y, true);
  // The hand sits still on the bellows after the jump; a hold start anywhere in these frames or in
  // the release fails the check.
  for (int i = 0; i < 31; ++i) hand.frame(BELLOWS_X, BELLOWS_Y, true);
  hand.frame(BELLOWS_X, BELLOWS_Y, false);
  if (hand.saw(BotAction::hold_station(BELLOWS, true))) {
    return "gestures: a jump onto the bellows counted as pumping";
  }

  hand.forget();
  hand.frame(BELLOWS_X, BELLOWS_Y, false);
  hand.frame(BELLOWS_X, BELLOWS_Y, true);
  for (int j = 0; j < 60; ++j) {
    // bend runs 4,3,2,1,0,1,2,3 and repeats, so y swings between 0 and 16 pixels below BELLOWS_Y;
    // the 60 frames make seven and a half strokes.
    const int bend = std::abs(j % 8 - 4);
    hand.frame(BELLOWS_X, BELLOWS_Y + float(4 * bend), true);
  }
  hand.frame(BELLOWS_X, BELLOWS_Y, false);
  if (!hand.saw(BotAction::hold_station(BELLOWS, true)) ||
      !hand.saw(BotAction::hold_station(BELLOWS, false))) {
    return "gestures: pumping the bellows did not start and end a hold: " + listing(hand.actions);
  }
  return std::nullopt;
}

// Ten pairs of frames working the rope near the bottom of the pull.
void haul_again(Hand& hand) {
  for (int i = 0; i < 10; ++i) {
    // y alternates between 410 and 416, so each frame moves the rope six pixels.
    hand.frame(ROPE_X, 410.0f, true);
    hand.frame(ROPE_X, 416.0f, true);
  }
}

std::optional<std::string> check_rope(Hand& hand) {
  hand.forget();
  // 31 frames of 4 px take the rope from 290 to 414; the frame at 418 then pulls a little further.
  pull_rope(hand, 31, 4.0f);
  hand.frame(ROPE_X, 418.0f, true);
  if (!hand.saw(BotAction::hold_station(ROPES, true))) {
    return "gestures: pulling the rope did not start a hold: " + listing(hand.actions);
  }

  hand.forget();
  // Forty-five frames with no movement at all must end the hold.
  for (int i = 0; i < 45; ++i) hand.frame(ROPE_X, 418.0f, true);
  if (!hand.saw(BotAction::hold_station(ROPES, false))) {
    return "gestures: a still hand on the rope kept the hold running";
  }

  hand.forget();
  haul_again(hand);
  if (!hand.saw(BotAction::hold_station(ROPES, true))) {
    return "gestures: hauling the rope again did not resume the hold";
  }

  hand.forget();
  // Esc is sent with the button still down; it must both end the hold and drop what is held.
  hand.frame(ROPE_X, ROPE_END_Y, true, true);
  if (!hand.saw(BotAction::hold_station(ROPES, false)) || !hand.saw(BotAction::drop_held())) {
    return "gestures: Esc during a hold did not let go: " + listing(hand.actions);
  }

  hand.forget();
  haul_again(hand);
  if (!hand.actions.empty()) {
    return "gestures: the button held through Esc worked the rope again: " + listing(hand.actions);
  }
  hand.frame(ROPE_X, ROPE_END_Y, false);
  return std::nullopt;
}

std::optional<std::string> check_frame_rates(Hand& hand) {
  for (const uint32_t rate : {60u, 30u}) {
    set_frame_time(1.0f / float(rate));
    hand.forget();
    // Each rate pulls the same 240 px in half a second: 30 frames of 4 px at 60 fps, or 15 frames
    // of 8 px at 30 fps.
    pull_rope(hand, rate / 2, 240.0f / float(rate));
    if (!hand.saw(BotAction::hold_station(ROPES, true))) {
      return "gestures: pulling the rope at " + std::to_string(rate) + " fps did not start a hold";
    }
    // The limit of rate frames allows one second of frames.
    const std::optional<uint32_t> frames = frames_until_let_go(hand, rate);
    hand.frame(ROPE_X, ROPE_END_Y, false);
    std::optional<uint32_t> ms;
    // Frames become milliseconds rounded to the nearest: 15 frames at 60 fps give (15000 + 30) /
    // 60 = 250.
    if (frames) ms = (*frames * 1000 + rate / 2) / rate;
    if (!ms || *ms < 200 || *ms > 320) {
      return "gestures: a stopped pull at " + std::to_string(rate) + " fps let go after " +
             measured(ms) + " ms (wanted about 250)";
    }
  }

  set_frame_time(1.0f / 60.0f);
  hand.forget();
  pull_rope(hand, 30, 4.0f);
  if (!hand.saw(BotAction::hold_station(ROPES, true))) {
    return "gestures: pulling the rope before the stall did not start a hold";
  }
  // A 0.2 s frame time stands for a 5 fps stall; with each frame worth 200 ms, at most two still
  // frames may pass before the hold ends.
  set_frame_time(0.2f);
  const std::optional<uint32_t> frames = frames_until_let_go(hand, 5);
  hand.frame(ROPE_X, ROPE_END_Y, false);
  // 60 fps is restored before the verdict, so later frames are not read at the stall rate.
  set_frame_time(1.0f / 60.0f);
  std::optional<uint32_t> ms;
  if (frames) ms = *frames * 200;
  if (!ms || *ms > 400) {
    return "gestures: a still hand in a 5 fps stall let go after " + measured(ms) +
           " ms of wall time (wanted at most 400)";
  }
  return std::nullopt;
}

std::optional<std::string> check_sabotage(Hand& hand) {
  uint8_t kind = 0;
  while (kind < SABOTAGE_COUNT && !hand.show.sabotage_offered[kind]) ++kind;
  // When no kind is offered there is no hotspot to press, and the check passes with nothing
  // tested.
  if (kind == SABOTAGE_COUNT) return std::nullopt;
  const float y = SABOTAGE_Y[kind];

  hand.forget();
  // Two hovering frames, two pressed frames and a release: a quick click, which must not sabotage.
  for (const bool left : {false, false, true, true, false}) hand.frame(SABOTAGE_X, y, left);
  if (hand.count(BotAction::Kind::Sabotage) != 0) {
    return "sabotage: a hover and a quick click on a hotspot sabotaged";
  }

  hand.forget();
  // A long hold followed by a release must give exactly one Sabotage, not one for each held frame.
  for (int i = 0; i < 41; ++i) hand.frame(SABOTAGE_X, y, true);
  hand.frame(SABOTAGE_X, y, false);
  if (hand.count(BotAction::Kind::Sabotage) != 1) {
    return "sabotage: a held press on a hotspot did not sabotage exactly once";
  }
  return std::nullopt;
}

}  // namespace

std::optional<std::string> run_gesture_checks(Show& show) {
  // One Hand runs every script, so its press state and gesture state carry from check to check;
  // the order of the calls below is part of the test.
  Hand hand{show, {}};
  if (auto failure = check_bellows(hand)) return failure;
  if (auto failure = check_rope(hand)) return failure;
  if (auto failure = check_frame_rates(hand)) return failure;
  return check_sabotage(hand);
}
