// compose_frame per phase on a realistic show, and the heap allocations a frame makes.
//
// Goal: at most 2 ms median per frame in every phase and no allocation per
// frame once the first frames have warmed the caches. The "allocs_per_frame"
// counter comes from the counting operator new of alloc_counter.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <limits>
#include <vector>

#include "render/event_memory.h"
#include "render/frame.h"
#include "render/render_state.h"
#include "sim/show.h"
#include "support/alloc_counter.h"
#include "ui/gesture_state.h"
#include "ui/menu.h"

namespace {

// A show mid-trick in Rig: the first promise of the week, its prop in hand,
// a jeer and a sabotage caption in the air, cabbages flying.
struct Scene {
  Show show = new_show(99, SaveData{});
  RenderState state;
  Canvas canvas = make_canvas();
  MenuState menu;
  GestureState gesture;
  uint64_t now_ms = 0;

  Scene() {
    apply(show, BotAction::start());
    feed(tick(show, 0));
    apply(show, BotAction::next());  // announce the first trick
    feed(tick(show, 100));
    apply(show, BotAction::next());  // into Rig
    feed(tick(show, 100));
    for (uint8_t slot = 0; slot < SHELF_SLOTS; ++slot) {
      if (show.shelf[slot] == show.step_view[0].prop) {
        apply(show, BotAction::pick_slot(slot));
        break;
      }
    }
    feed(tick(show, 100));
    gesture.pointer_x = 420.0f;
    gesture.pointer_y = 380.0f;
    feed({make_event(EventKind::CrowdReacted, 2, uint8_t(Reaction::Jeer)),
          make_event(EventKind::WrongAction, uint8_t(Station::Cage), 1, show.held_prop)});
    now_ms += 600;
    feed({make_event(EventKind::Sabotaged, uint8_t(Sabotage::ShowWires))});
  }

  void feed(const std::vector<uint32_t>& cues) {
    now_ms += 16;
    compose_frame(state, canvas, show, menu, gesture, now_ms, cues);
  }
};

// Frames of a warmed scene, timed, with the heap allocations they make per
// frame. The clock moves 16 ms a frame; given a window of frames, it comes
// round to the same moments again and again, so that nothing drawn expires.
void time_frames(benchmark::State& bench, Scene& scene,
                 uint64_t window_frames = std::numeric_limits<uint64_t>::max()) {
  constexpr uint64_t WARM_FRAMES = 3;  // the sheets' words, the night card's wrap, first buffers
  const uint64_t start_ms = scene.now_ms;
  for (uint64_t i = 0; i < WARM_FRAMES; ++i) scene.feed({});
  uint64_t frames = 0;
  const uint64_t before = heap_allocations();
  for (auto _ : bench) {
    const uint64_t now = start_ms + 16 * ((WARM_FRAMES + 1 + frames) % window_frames);
    compose_frame(scene.state, scene.canvas, scene.show, scene.menu, scene.gesture, now, {});
    benchmark::DoNotOptimize(scene.canvas.pixels.data());
    ++frames;
  }
  bench.counters["allocs_per_frame"] =
      double(heap_allocations() - before) / double(std::max<uint64_t>(frames, 1));
}

void BM_ComposeFrame(benchmark::State& bench, Phase phase) {
  Scene scene;
  scene.show.phase = phase;
  if (phase == Phase::NightCard) scene.show.phase_ms = 0;
  time_frames(bench, scene);
}

void BM_ComposeCredits(benchmark::State& bench) {
  Scene scene;
  scene.menu.credits_open = true;
  time_frames(bench, scene);
}

// The cellar at its most expensive: a famous cellar (legend 100, the main
// lamp's light at its widest), the trolley's target glow, the pointer over a
// slot and the needed prop ringed on another, every sabotage on offer.
void BM_ComposeFrameLit(benchmark::State& bench, Phase phase) {
  Scene scene;
  Show& show = scene.show;
  show.legend = 100.0f;
  show.holding = false;
  uint8_t needed = 0;
  for (uint8_t slot = 0; slot < SHELF_SLOTS; ++slot) {
    if (slot != 2 && show.shelf[slot] != NONE_U8) needed = show.shelf[slot];
  }
  show.step_view[0] = {.needs_prop = true,
                       .prop = needed,
                       .show_prop = true,
                       .show_station = true,
                       .station = uint8_t(Station::Trolley)};
  show.station_view[uint8_t(Station::Trolley)].target = true;
  show.sabotage_offered = {true, true, true};
  scene.gesture.pointer_x = 187.0f;  // over slot 2
  scene.gesture.pointer_y = 320.0f;
  show.phase = phase;
  if (phase == Phase::NightCard) show.phase_ms = 0;
  time_frames(bench, scene);
}

}  // namespace

BENCHMARK_CAPTURE(BM_ComposeFrame, title, Phase::Title)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_ComposeFrame, night_card, Phase::NightCard)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_ComposeFrame, announce, Phase::Announce)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_ComposeFrame, rig, Phase::Rig)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_ComposeFrame, result, Phase::Result)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_ComposeFrame, between, Phase::Between)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_ComposeFrame, night_end, Phase::NightEnd)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_ComposeFrame, ending, Phase::Ending)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ComposeCredits)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_ComposeFrameLit, title, Phase::Title)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_ComposeFrameLit, night_card, Phase::NightCard)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_ComposeFrameLit, announce, Phase::Announce)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_ComposeFrameLit, rig, Phase::Rig)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_ComposeFrameLit, result, Phase::Result)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_ComposeFrameLit, between, Phase::Between)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_ComposeFrameLit, night_end, Phase::NightEnd)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_ComposeFrameLit, ending, Phase::Ending)->Unit(benchmark::kMicrosecond);

namespace {

// The Ending phase with an ending chosen: its scene, the sheet and the button.
void BM_ComposeEndingSheet(benchmark::State& bench, Ending ending) {
  Scene scene;
  scene.show.phase = Phase::Ending;
  scene.show.ending = ending;
  time_frames(bench, scene);
}

// The title with the pointer on a menu line and a status message.
void BM_ComposeTitleMenu(benchmark::State& bench) {
  Scene scene;
  scene.show.phase = Phase::Title;
  scene.menu.status_message = "Progress forgotten.";
  scene.gesture.pointer_x = 480.0f;
  scene.gesture.pointer_y = 280.0f;
  time_frames(bench, scene);
}

// The credits with the font licence line, the Back button under the pointer.
void BM_ComposeCreditsWithLicence(benchmark::State& bench) {
  Scene scene;
  scene.menu.credits_open = true;
  scene.state.licence_notice = true;
  scene.gesture.pointer_x = 480.0f;
  scene.gesture.pointer_y = 490.0f;
  time_frames(bench, scene);
}

// Rig with a trapdoor held open (the prop in hand riding its lift), the bellows
// pumped and the cage shaken: the smoke's puffs and the doves are live, and the
// backcloth hangs from a step just done.
void BM_ComposeRigStationsLive(benchmark::State& bench) {
  Scene scene;
  scene.show.phase = Phase::Rig;
  for (Station s : {Station::TrapdoorLeft, Station::Bellows, Station::Cage}) {
    scene.gesture.station_pressed[size_t(s)] = true;
  }
  scene.gesture.station_value[size_t(Station::TrapdoorLeft)] = 0.9f;
  scene.feed({make_event(EventKind::StepDone, uint8_t(Station::Ropes))});
  time_frames(bench, scene);
}

// Result just after a grade: the sparkle ring (or the botched prop bouncing).
void BM_ComposeResultGraded(benchmark::State& bench, Grade grade) {
  Scene scene;
  scene.show.phase = Phase::Result;
  scene.show.stage_mood = 2;
  scene.feed({make_event16(EventKind::TrickGraded, uint8_t(grade), 0)});
  time_frames(bench, scene);
}

}  // namespace

BENCHMARK_CAPTURE(BM_ComposeEndingSheet, take_the_bow, Ending::TakeTheBow)
    ->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_ComposeEndingSheet, shouldered, Ending::Shouldered)
    ->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_ComposeEndingSheet, cabbaged, Ending::Cabbaged)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_ComposeEndingSheet, theatre_closed, Ending::TheatreClosed)
    ->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ComposeTitleMenu)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ComposeCreditsWithLicence)->Unit(benchmark::kMicrosecond);

// The house at its busiest: every seat jeering at a high legend, two caption
// bubbles, six cabbages in the air and a surfaced prop with its caption. The
// clock runs over the same 800 ms again and again so none of it expires.
void BM_ComposeFullHouse(benchmark::State& bench, Phase phase) {
  Scene scene;
  scene.show.phase = phase;
  scene.show.legend = 100.0f;
  scene.show.mood = -0.6f;
  scene.feed(
      {make_event(EventKind::CrowdReacted, 2, uint8_t(Reaction::Jeer)),
       make_event(EventKind::WrongAction, uint8_t(Station::Ropes), 1, scene.show.held_prop)});
  constexpr uint64_t WINDOW_FRAMES = 50;  // 800 ms
  time_frames(bench, scene, WINDOW_FRAMES);
}

BENCHMARK_CAPTURE(BM_ComposeFullHouse, rig, Phase::Rig)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_ComposeFullHouse, result, Phase::Result)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ComposeRigStationsLive)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_ComposeResultGraded, perfect, Grade::Perfect)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_ComposeResultGraded, botched, Grade::Botched)->Unit(benchmark::kMicrosecond);

BENCHMARK_MAIN();
