// Turning the show's cue words into the renderer's memory, and seating captions.
#include "render/event_memory.h"

#include <algorithm>
#include <cmath>

#include "render/render_state.h"
#include "sim/content.h"
#include "sim/show.h"

namespace {

// Capacity reserved for the throws vector when memory is made; a jeer adds 2 × intensity + 2
// throws at once.
constexpr size_t THROWS_RESERVED = 64;
// show_caption drops the oldest caption before adding one once this many are live, so at most two
// captions show at a time.
constexpr size_t CAPTIONS_KEPT = 2;
// A surfacing prop slides 60 px off its station's position and is clamped to 200..700; shifting
// 680 to the right gives 740, which ends at 700.
constexpr float SURFACING_SHIFT = 60.0f;
constexpr float SURFACING_MIN_X = 200.0f;
constexpr float SURFACING_MAX_X = 700.0f;
constexpr float STAGE_MIDDLE = 480.0f;
// The wobble after a sabotage lasts this long; magician_stage_x also divides by 800.0f, so the
// wobble fades to zero exactly at the end of this window.
constexpr uint64_t WOBBLE_MS = 800;

// Where each station's effect shows on the stage, by Station.
constexpr std::array<float, STATION_COUNT> STAGE_POSITION = {330, 450, 680, 570, 600, 300};

// NEVER is never past; a time equal to now counts as past.
bool is_past(uint64_t time, uint64_t now) { return time != NEVER && time <= now; }

// The surfacing carries the prop's line only when the hand holds a valid prop, and an empty text
// otherwise. Its caption goes to the right side when the magician stands left of the stage middle.
Surfacing make_surfacing(const EventMemory& memory, const Show& show, uint8_t station,
                         bool holding, uint8_t prop) {
  Surfacing record;
  record.text = (holding && prop < PROP_COUNT) ? prop_record(prop).surfacing_line : "";
  record.at = memory.now_ms;
  record.from_x = STAGE_POSITION[station];
  // Ropes, the left trapdoor and the trolley throw to the right; the others to the left.
  const bool rightward = station == uint8_t(Station::Ropes) ||
                         station == uint8_t(Station::TrapdoorLeft) ||
                         station == uint8_t(Station::Trolley);
  const float shifted = record.from_x + (rightward ? SURFACING_SHIFT : -SURFACING_SHIFT);
  record.to_x = std::clamp(shifted, SURFACING_MIN_X, SURFACING_MAX_X);
  record.carried = holding;
  record.prop = prop;
  record.caption_right =
      magician_stage_x(memory, show.stage_mood, memory.now_ms) < STAGE_MIDDLE;
  return record;
}

// Throws are staggered 160 ms apart, alternating between the left and right sides. Targets are 380
// + (37j mod 240), so they fall in 380..619. For intensity 1 there are four throws; j = 3 starts
// 480 ms later at (873, 126) and aims at 491.
void add_jeer_throws(EventMemory& memory, uint8_t intensity) {
  const uint32_t count = 2u * intensity + 2u;
  for (uint32_t j = 0; j < count; ++j) {
    Throw t;
    t.start_ms = memory.now_ms + 160u * j;
    t.start_x = (j % 2 == 0) ? 60.0f + 9.0f * float(j) : 900.0f - 9.0f * float(j);
    t.start_y = 90.0f + 12.0f * float(j);
    t.target_x = 380.0f + std::fmod(37.0f * float(j), 240.0f);
    memory.throws.push_back(t);
  }
}

// Out-of-range station bytes are ignored. station_delivered falls back to the previous frame's
// hand, so observe_cues must update prev_holding only after the cues are handled.
void on_step_done(EventMemory& memory, const Show& show, uint8_t station) {
  if (station >= STATION_COUNT) return;
  memory.hint_learned[size_t(hint_kind_of_station(Station(station)))] = true;
  memory.station_used_at[station] = memory.now_ms;
  // A step that also empties the hand still delivered what was held a frame ago.
  memory.station_delivered[station] =
      show.holding ? StationDelivery{true, show.held_prop}
                   : StationDelivery{memory.prev_holding, memory.prev_held_prop};
}

// The caption is skipped when a crowd reaction was already requested this millisecond, so it only
// yields to a CrowdReacted cue that comes earlier in the batch. The reaction is looked up by the
// played kind, always at intensity 1.
void on_sabotaged(EventMemory& memory, const Show& show, uint8_t kind_byte) {
  // The cue carries the action's own byte; the house sees what the show played.
  const Sabotage played = sabotage_played(kind_byte);
  const uint8_t kind = uint8_t(played);
  memory.last_sabotage = {played, memory.now_ms};
  // A crowd reaction already handed on this very millisecond speaks for the house.
  if (memory.last_caption_request.at == memory.now_ms) return;
  constexpr Reaction REACTION_OF[SABOTAGE_COUNT] = {Reaction::Gasp, Reaction::Murmur,
                                                    Reaction::Laugh};
  memory.last_caption_request = {REACTION_OF[kind], 1, memory.now_ms};
  show_caption(memory, REACTION_OF[kind], 1, show.legend);
}

// A jeer also starts thrown objects, in addition to its caption.
void on_crowd_reacted(EventMemory& memory, const Show& show, uint8_t intensity,
                      uint8_t reaction) {
  // Only Murmur..Applause have caption tables; the show sends no other kind.
  if (reaction > uint8_t(Reaction::Applause)) return;
  const Reaction r = Reaction(reaction);
  memory.last_caption_request = {r, intensity, memory.now_ms};
  show_caption(memory, r, intensity, show.legend);
  if (r == Reaction::Jeer) add_jeer_throws(memory, intensity);
}

// What byte 1 means depends on the kind: a station for StepDone and WrongAction, the action byte
// for Sabotaged, the intensity for CrowdReacted, and the grade for TrickGraded.
void observe_cue(EventMemory& memory, const Show& show, uint32_t cue) {
  const uint8_t b1 = event_byte1(cue);
  switch (event_kind(cue)) {
    case EventKind::NightBegan:
      memory.night_start_takings = show.takings;
      memory.captions.clear();
      memory.throws.clear();
      memory.last_sabotage = {};
      memory.grade_shown = {};
      break;
    case EventKind::TrickAnnounced:
      memory.grade_shown = {};
      memory.surfacing.reset();
      // With every station set to NEVER, none reads as recently used in the new trick.
      memory.station_used_at.fill(NEVER);
      break;
    case EventKind::PropPicked:
      memory.hint_learned[size_t(HintKind::Take)] = true;
      break;
    case EventKind::StepDone:
      on_step_done(memory, show, b1);
      break;
    case EventKind::WrongAction:
      if (b1 >= STATION_COUNT) break;
      // Byte 2 is the holding flag and byte 3 the prop; this replaces any surfacing already on
      // stage.
      memory.surfacing =
          make_surfacing(memory, show, b1, event_byte2(cue) != 0, event_byte3(cue));
      memory.wrong_at[b1] = memory.now_ms;
      break;
    case EventKind::RiderAdded:
      memory.rider_at = memory.now_ms;
      break;
    case EventKind::Sabotaged:
      on_sabotaged(memory, show, b1);
      break;
    case EventKind::CrowdReacted:
      on_crowd_reacted(memory, show, b1, event_byte2(cue));
      break;
    case EventKind::TrickGraded:
      // An out-of-range grade is not shown, but the surfacing is still cleared.
      if (b1 < GRADE_COUNT) memory.grade_shown = {Grade(b1), memory.now_ms};
      memory.surfacing.reset();
      break;
    case EventKind::NightOver:
    case EventKind::WeekEnded:
      memory.captions.clear();
      break;
    default:  // PropPutBack, HoldBegan, HoldEnded, PatienceLow and unknown kinds
      break;
  }
}

// The bill is refitted only when the stage text changes. If a sabotage landed this very
// millisecond during Rig, the bill being replaced is kept with its time. This works only because
// observe_cues calls this after the cues have stamped last_sabotage.
void refit_bill(RenderState& state, const Show& show) {
  EventMemory& memory = state.memory;
  if (show.stage_text == memory.bill_text) return;
  FittedBill fitted = fit_bill(state.fonts, show.stage_text);
  const bool interrupted = memory.last_sabotage.kind.has_value() &&
                           memory.last_sabotage.at == memory.now_ms &&
                           show.phase == Phase::Rig && !memory.bill.lines.empty();
  if (interrupted) {
    memory.old_bill = std::move(memory.bill);
    memory.old_bill_at = memory.now_ms;
  }
  memory.bill = std::move(fitted);
  memory.bill_text = show.stage_text;
  memory.bill_changed_at = memory.now_ms;
}

}  // namespace

// Both trapdoors share one hint. A value outside the enum falls back to Ropes.
HintKind hint_kind_of_station(Station station) {
  switch (station) {
    case Station::Ropes: return HintKind::Ropes;
    case Station::TrapdoorLeft:
    case Station::TrapdoorRight: return HintKind::Trapdoors;
    case Station::Bellows: return HintKind::Bellows;
    case Station::Cage: return HintKind::Cage;
    case Station::Trolley: return HintKind::Trolley;
  }
  return HintKind::Ropes;
}

EventMemory new_event_memory() {
  EventMemory memory;
  memory.throws.reserve(THROWS_RESERVED);
  memory.captions.reserve(CAPTIONS_KEPT + 1);
  return memory;
}

void observe_cues(RenderState& state, const Show& show, uint64_t now_ms,
                  std::span<const uint32_t> cues) {
  EventMemory& memory = state.memory;
  // now_ms is set first because every handler stamps its records with it.
  memory.now_ms = now_ms;
  for (uint32_t cue : cues) observe_cue(memory, show, cue);

  // Throws still waiting to be thrown stay; landed ones go after their life.
  std::erase_if(memory.throws, [now_ms](const Throw& t) {
    // The start_ms <= now_ms test keeps throws that are still scheduled, and keeps the unsigned
    // subtraction from wrapping.
    return t.start_ms <= now_ms && now_ms - t.start_ms >= THROW_LIFE_MS;
  });

  refit_bill(state, show);

  // picked_at restarts when the hand fills or switches to a different prop.
  if (show.holding && (!memory.prev_holding || show.held_prop != memory.prev_held_prop)) {
    memory.picked_at = now_ms;
  }
  memory.prev_holding = show.holding;
  memory.prev_held_prop = show.held_prop;
}

// Within a box of six, (5s + 1) mod 6 runs 1, 0, 5, 4, 3, 2 for seats 0..5, and seats 6..11 repeat
// the pattern. Intensity 0 lets seats 0 and 1 react, intensity 1 adds seats 4 and 5, and intensity
// 2 lets all six react.
bool seat_reacts(uint8_t seat, uint8_t intensity) {
  return (5u * seat + 1u) % 6u < 2u * intensity + 2u;
}

void show_caption(EventMemory& memory, Reaction reaction, uint8_t intensity, float legend) {
  const uint64_t now = memory.now_ms;
  // Captions stamped in the future are dropped along with expired ones.
  std::erase_if(memory.captions, [now](const CaptionBubble& b) {
    return !is_past(b.created_at, now) || now - b.created_at >= CAPTION_LIFE_MS;
  });
  if (memory.captions.size() >= CAPTIONS_KEPT) memory.captions.erase(memory.captions.begin());

  // Captions alternate between the boxes, the first one on the left.
  const bool right_box = memory.last_caption_seat.has_value() && *memory.last_caption_seat < 6;
  const uint8_t first_seat = right_box ? 6 : 0;
  // A seat is free unless it held the last caption or holds a live one.
  auto free_seat = [&memory](uint8_t seat) {
    if (memory.last_caption_seat == seat) return false;
    return std::none_of(memory.captions.begin(), memory.captions.end(),
                        [seat](const CaptionBubble& b) { return b.seat == seat; });
  };
  std::array<uint8_t, 6> candidates{};
  size_t count = 0;
  for (uint8_t seat = first_seat; seat < first_seat + 6; ++seat) {
    if (free_seat(seat) && seat_reacts(seat, intensity)) candidates[count++] = seat;
  }
  // If no free seat reacts at this intensity, any free seat in the box will do.
  if (count == 0) {
    for (uint8_t seat = first_seat; seat < first_seat + 6; ++seat) {
      if (free_seat(seat)) candidates[count++] = seat;
    }
  }
  if (count == 0) return;  // cannot happen: a box has six seats, at most two are taken

  // The pick is indexed by the chooser's caption count halved, modulo the number of candidates.
  const uint8_t seat = candidates[(memory.caption_chooser.captions_made / 2) % count];
  const Caption caption = next_caption(memory.caption_chooser, reaction, intensity, legend);
  memory.captions.push_back({caption.text, seat, now, reaction});
  memory.last_caption_seat = seat;
}

// Mood 0 sweeps slowly over 250..640, mood 1 swings about ±97.5 with a fast 3 px jitter, mood 2
// stands at 445, and any other mood stands at 757.
float magician_stage_x(const EventMemory& memory, uint8_t stage_mood, uint64_t t) {
  const float time = float(t);
  float x = 445.0f;
  switch (stage_mood) {
    case 0: x = 445.0f + 195.0f * std::sin(time / 2600.0f); break;
    case 1:
      x = 445.0f + 97.5f * std::sin(time / 900.0f) + 3.0f * std::sin(time / 47.0f);
      break;
    case 2: x = 445.0f; break;
    default: x = 757.0f; break;
  }
  const SabotageMark& mark = memory.last_sabotage;
  // The at <= t guard keeps an earlier t from wrapping the subtraction. The wobble's amplitude
  // falls linearly from 12 px; at 400 ms it is 6 px.
  if (mark.kind.has_value() && mark.at <= t && t - mark.at < WOBBLE_MS) {
    const float a = float(t - mark.at);
    x += (1.0f - a / 800.0f) * 12.0f * std::sin(a / 70.0f);
  }
  return x;
}
