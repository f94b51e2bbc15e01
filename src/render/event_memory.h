// The renderer's memory of recent show events, and the crowd caption display.
//
// The show reports what happened only as a frame's cue words; drawing needs a
// little history (when a trapdoor last opened, what surfaced on stage, where
// cabbages are flying, which gestures the player has learned). observe_cues()
// brings this memory up to date once per frame, before anything is drawn; the
// layers then read it and write nothing back except the surfacing caption side.
// It lives in the RenderState from start-up to exit and is never reset as a
// whole: a new week's NightBegan and TrickAnnounced cues clear what must go.
#pragma once

#include <array>
#include <cmath>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "sim/lines.h"
#include "sim/types.h"
#include "text/layout.h"

struct RenderState;
struct Show;

// A time that has not happened: the largest signed 64-bit value, so that every
// "is it in the future" test treats it as not yet come.
constexpr uint64_t NEVER = uint64_t(INT64_MAX);

// Milliseconds from `at` to `now`; none when `at` is never or still to come.
constexpr std::optional<uint64_t> age_since(uint64_t now, uint64_t at) {
  if (at == NEVER || at > now) return std::nullopt;
  return now - at;
}

// How far a repeating motion is through its cycle: v less its whole part.
inline float fraction(float v) {
  return v - std::floor(v);
}

// Guidance the player has learned, by kind; both trapdoors share one flag.
enum class HintKind : uint8_t { Take, Ropes, Trapdoors, Bellows, Cage, Trolley };
constexpr uint8_t HINT_KIND_COUNT = 6;
HintKind hint_kind_of_station(Station station);

constexpr uint8_t SEAT_COUNT = 12;  // seats 0..5 in the left box, 6..11 in the right
constexpr uint64_t CAPTION_LIFE_MS = 2600;
constexpr uint64_t THROW_LIFE_MS = 4000;

// What was in hand when the last step was done at a station.
struct StationDelivery {
  bool shown = false;
  uint8_t prop = 0;
};

// The prop that came up through the stage after the last wrong action.
struct Surfacing {
  const char* text = "";  // the prop's surfacing line, or empty
  uint64_t at = 0;
  float from_x = 0.0f;  // the station's place on the stage
  float to_x = 0.0f;    // where it lands
  bool carried = false;  // a prop was in hand; otherwise a bare-handed puff
  uint8_t prop = 0;
  // Starts true when the magician stood left of the middle; the stage view may
  // flip it once to keep the caption clear of him, and it then stays flipped.
  bool caption_right = false;
  bool caption_moved = false;  // the flip has been made
};

struct SabotageMark {
  std::optional<Sabotage> kind;
  uint64_t at = 0;
};

struct CaptionRequest {
  Reaction reaction = Reaction::Murmur;
  uint8_t intensity = 0;
  uint64_t at = NEVER;  // NEVER until the first reaction is handed on
};

struct GradeMark {
  std::optional<Grade> grade;
  uint64_t at = 0;
};

// A vegetable thrown by a jeering house; the stage view draws its arc.
struct Throw {
  uint64_t start_ms = 0;
  float start_x = 0.0f;
  float start_y = 0.0f;
  float target_x = 0.0f;
};

struct CaptionBubble {
  const char* text = "";  // a caption table line: content lives for the whole run
  uint8_t seat = 0;
  uint64_t created_at = 0;
  Reaction reaction = Reaction::Murmur;
};

struct EventMemory {
  uint64_t now_ms = 0;
  std::array<bool, HINT_KIND_COUNT> hint_learned{};
  std::array<uint64_t, STATION_COUNT> station_used_at = {NEVER, NEVER, NEVER,
                                                         NEVER, NEVER, NEVER};
  std::array<StationDelivery, STATION_COUNT> station_delivered{};
  std::array<uint64_t, STATION_COUNT> wrong_at = {NEVER, NEVER, NEVER, NEVER, NEVER, NEVER};
  std::optional<Surfacing> surfacing;
  SabotageMark last_sabotage;
  CaptionRequest last_caption_request;
  GradeMark grade_shown;
  uint64_t rider_at = 0;
  uint64_t night_start_takings = 0;
  uint64_t picked_at = 0;
  bool prev_holding = false;
  uint8_t prev_held_prop = 0;
  std::vector<Throw> throws;
  std::string bill_text;  // the stage text that `bill` was fitted from
  FittedBill bill{Face::Text, {}};
  uint64_t bill_changed_at = 0;
  std::optional<FittedBill> old_bill;  // the line a sabotage interrupted
  uint64_t old_bill_at = 0;
  std::vector<CaptionBubble> captions;  // at most two
  std::optional<uint8_t> last_caption_seat;
  CaptionChooser caption_chooser;  // the caption cursors and captions_made
};

// A memory with its start values and room reserved for the lists, so that
// ordinary frames never allocate.
EventMemory new_event_memory();

// Absorbs one frame's cues (the words tick() returned, in order) into the
// render state's memory at time now_ms. Called by compose_frame once per
// frame, also on frames without cues, before anything is drawn.
void observe_cues(RenderState& state, const Show& show, uint64_t now_ms,
                  std::span<const uint32_t> cues);

// Seats a new caption bubble for (reaction, intensity) at memory.now_ms, with
// its text from the caption chooser at the given legend.
void show_caption(EventMemory& memory, Reaction reaction, uint8_t intensity, float legend);

// Whether seat s joins a reaction of this intensity.
bool seat_reacts(uint8_t seat, uint8_t intensity);

// The magician's x on the stage at time t for a stage mood (0 composed,
// 1 flustered, 2 pleased, 3 triumphant), with the wobble of a recent sabotage.
float magician_stage_x(const EventMemory& memory, uint8_t stage_mood, uint64_t t);
