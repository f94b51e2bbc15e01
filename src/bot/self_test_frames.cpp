// Every phase drawn with cues a week would send, then the
// scripted weeks' crowd reactions replayed through the same caption display.
#include <algorithm>
#include <map>
#include <utility>

#include "bot/self_test_checks.h"
#include "render/frame.h"
#include "ui/gesture_state.h"
#include "ui/menu.h"

namespace {

constexpr uint32_t FRAMES_PER_PHASE = 30;
// 16 ms a frame, so each 30-frame phase advances the clock by 480 ms.
constexpr uint64_t FRAME_MS = 16;
// Every seventh pixel is sampled, and the last frame of a phase needs at least 24 distinct values
// among the samples.
constexpr uint32_t SAMPLE_STRIDE = 7;
constexpr uint32_t MIN_COLOURS = 24;
constexpr uint32_t LEGEND_FROM_FRAME = 15;
constexpr float HIGH_LEGEND = 80.0f;
// The magician's mood on each ending's sheet, by Ending.
constexpr std::array<uint8_t, ENDING_COUNT> ENDING_STAGE_MOOD = {3, 2, 1, 1};

// Caption weeks use seeds 11 to 19, one per persona, which differ from the scripted-week seed.
constexpr uint64_t CAPTION_SEED_BASE = 11;
constexpr uint64_t CAPTION_STEP_MS = 100;

// Casts any enum or flag to the uint8_t field make_event takes.
constexpr uint8_t arg(auto value) {
  return uint8_t(value);
}

// The cues handed in with frame f of phase p: a wrong move and a jeer, a step,
// sabotages and a rider in Rig; two grades in Result; a sabotage between tricks.
std::vector<uint32_t> phase_cues(Phase phase, uint32_t frame, const Show& show) {
  using K = EventKind;
  switch (phase) {
    case Phase::Rig:
      if (frame == 0) {
        // The wrong move carries the staged show's holding flag and held prop, so it matches what
        // the frame shows.
        return {make_event(K::WrongAction, arg(Station::Cage), arg(show.holding), show.held_prop),
                make_event(K::CrowdReacted, 2, arg(Reaction::Jeer))};
      }
      if (frame == 10) {
        return {make_event(K::StepDone, arg(Station::TrapdoorLeft)),
                make_event(K::Sabotaged, arg(Sabotage::DropFalseBottom)),
                make_event16(K::RiderAdded, 0, 0)};
      }
      if (frame == 20) {
        return {make_event(K::Sabotaged, arg(Sabotage::ShowWires)),
                make_event(K::CrowdReacted, 1, arg(Reaction::Gasp))};
      }
      return {};
    case Phase::Result:
      if (frame == 0) {
        return {make_event16(K::TrickGraded, arg(Grade::Botched), 0),
                make_event(K::CrowdReacted, 2, arg(Reaction::Laugh))};
      }
      if (frame == 15) {
        return {make_event16(K::TrickGraded, arg(Grade::Perfect), 0),
                make_event(K::CrowdReacted, 2, arg(Reaction::Applause))};
      }
      return {};
    case Phase::Between:
      if (frame == 0) {
        return {make_event(K::Sabotaged, arg(Sabotage::WrongVolunteer)),
                make_event(K::CrowdReacted, 0, arg(Reaction::Murmur))};
      }
      return {};
    default:
      return {};
  }
}

// The rigging show as frame f of phase p shows it: the patience burning down,
// the mood rising, the legend high in the second half, every ending in turn.
Show staged_show(const Show& rig, Phase phase, uint32_t frame, std::optional<uint8_t> first_prop) {
  // A copy of the rig show; only the fields set below change between frames.
  Show show = rig;
  show.phase = phase;
  // The hand holds a prop only in Rig, and only when the shelf has one.
  show.holding = phase == Phase::Rig && first_prop.has_value();
  show.held_prop = first_prop.value_or(0);
  // Patience falls from 1.0 at frame 0 to 1 - 29/30, about 0.033, at frame 29.
  show.patience_fraction = 1.0f - float(frame) / float(FRAMES_PER_PHASE);
  // Mood rises from -1 at frame 0 through 0 at frame 15 to about 0.93 at frame 29.
  show.mood = float(frame) / 15.0f - 1.0f;
  if (frame >= LEGEND_FROM_FRAME) show.legend = HIGH_LEGEND;
  if (phase == Phase::Ending) {
    // Endings cycle with frame % 4, so each ending is drawn seven or eight times; the last frame,
    // 29, shows Ending(1).
    const auto ending = Ending(frame % ENDING_COUNT);
    show.ending = ending;
    show.stage_mood = ENDING_STAGE_MOOD[size_t(ending)];
  }
  return show;
}

struct FrameRun {
  // Shares the context's RenderState, so the event memory that drawing builds up carries into
  // check_captions; the canvas, menu and gesture state are its own.
  explicit FrameRun(RenderState& render) : state(render) {}

  RenderState& state;
  Canvas canvas = make_canvas();
  MenuState menu;
  GestureState gesture;
  uint64_t now_ms = 0;
  uint32_t frames = 0;

  void draw(const Show& show, std::span<const uint32_t> cues) {
    compose_frame(state, canvas, show, menu, gesture, now_ms, cues);
    now_ms += FRAME_MS;
    ++frames;
  }

  // Only the last frame drawn is judged, which is the last frame of the phase just finished.
  CheckResult colours_of(std::string_view name) const {
    const uint32_t colours = sampled_colour_count(canvas);
    if (colours >= MIN_COLOURS) return std::nullopt;
    return std::string(name) + ": the frame has only " + std::to_string(colours) + " colours";
  }
};

std::optional<uint8_t> first_shelf_prop(const Show& show) {
  for (uint8_t prop : show.shelf)
    if (prop != NONE_U8) return prop;
  return std::nullopt;
}

bool is_thanks(std::string_view text) {
  for (uint32_t i = 0; i < THANKS_LINES; ++i)
    if (text == thanks_line(i)) return true;
  return false;
}

bool makes_caption(uint32_t event) {
  // Only sabotages and crowd reactions are handed to the caption display; every other event is
  // skipped.
  return event_kind(event) == EventKind::Sabotaged || event_kind(event) == EventKind::CrowdReacted;
}

}  // namespace

uint32_t sampled_colour_count(const Canvas& canvas) {
  std::vector<uint32_t> samples;
  samples.reserve(canvas.pixels.size() / SAMPLE_STRIDE + 1);
  for (size_t i = 0; i < canvas.pixels.size(); i += SAMPLE_STRIDE)
    samples.push_back(canvas.pixels[i]);
  std::sort(samples.begin(), samples.end());
  // Sorting brings equal values together, so unique then leaves one of each distinct sample.
  return uint32_t(std::unique(samples.begin(), samples.end()) - samples.begin());
}

CheckResult check_phases_drawn(SelfTestContext& context) {
  FrameRun run(context.render);
  const Show& rig = context.rig_show;
  const std::optional<uint8_t> first_prop = first_shelf_prop(rig);
  // Every phase value from Title to Ending is drawn in turn.
  for (uint8_t p = uint8_t(Phase::Title); p <= uint8_t(Phase::Ending); ++p) {
    const auto phase = Phase(p);
    for (uint32_t f = 0; f < FRAMES_PER_PHASE; ++f) {
      const Show show = staged_show(rig, phase, f, first_prop);
      run.draw(show, phase_cues(phase, f, show));
    }
    if (auto failure = run.colours_of(phase_name(phase))) return failure;
  }
  // The credits are drawn over the plain rig show with no cues.
  run.menu.credits_open = true;
  for (uint32_t f = 0; f < FRAMES_PER_PHASE; ++f) run.draw(rig, {});
  if (auto failure = run.colours_of("credits")) return failure;
  context.frames_drawn = run.frames;
  return std::nullopt;
}

CheckResult check_captions(SelfTestContext& context) {
  RenderState& state = context.render;
  // Taken before the replay, so only the captions this check makes are reported.
  const uint32_t made_before = state.memory.caption_chooser.captions_made;
  // The last caption that was not a thanks line, per (reaction, intensity).
  std::map<std::pair<Reaction, uint8_t>, std::string_view> previous;
  for (uint8_t p = 0; p < PERSONA_COUNT; ++p) {
    const auto persona = BotPersona(p);
    Show show = new_show(CAPTION_SEED_BASE + p, SaveData{});
    const BotRun run = run_bot(show, persona);
    if (run.error) return std::string(persona_name(persona)) + ": " + *run.error;
    for (uint32_t event : run.events) {
      if (!makes_caption(event)) continue;
      const uint32_t made = state.memory.caption_chooser.captions_made;
      // Each event is observed alone, 100 ms after the memory's clock; if captions_made does not
      // change, the event made no caption.
      observe_cues(state, show, state.memory.now_ms + CAPTION_STEP_MS, {&event, 1});
      if (state.memory.caption_chooser.captions_made == made) continue;
      const std::string_view caption = state.memory.captions.back().text;
      // Thanks lines are skipped and leave the last caption of their key as it was.
      if (is_thanks(caption)) continue;
      const CaptionRequest& asked = state.memory.last_caption_request;
      // The first caption for a key compares against an empty view, and the last caption is
      // remembered per reaction and intensity across all nine personas.
      std::string_view& last = previous[{asked.reaction, asked.intensity}];
      if (caption == last) {
        return "captions, " + std::string(persona_name(persona)) + ": (" +
               reaction_name(asked.reaction) + ", " + std::to_string(asked.intensity) +
               ") showed \"" + std::string(caption) + "\" twice in a row";
      }
      last = caption;
    }
  }
  context.captions_made = state.memory.caption_chooser.captions_made - made_before;
  return std::nullopt;
}
