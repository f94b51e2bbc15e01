// compose_frame per phase on a realistic show, and the heap allocations a frame makes.
//
// Goal: every case at most 12 memsets of the canvas (median CPU time) and no
// allocation per frame once the first frames have warmed the caches. Each
// case is reported with a "memsets" counter: its CPU time over that of
// BM_memset_canvas in the same run, so the ratio holds on a busy machine.
// The "allocs_per_frame" counter comes from the counting operator new of
// alloc_counter.
//
// Every case runs three times: with the built-in fallbacks (no suffix); with
// the game folder's delivery, fonts and any paintings (/delivered); and with
// the delivered fonts over painted stand-ins for every picture the delivery
// lacks (/painted). The game folder is ORLOP_GAME_ROOT when set, else the
// folder of the gantrybell program in this build; without a delivery there the
// last two are skipped (scripts/build_delivery.sh builds one).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <functional>
#include <limits>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "desk_gfx/pictures.h"
#include "main/delivery/delivery.h"
#include "render/event_memory.h"
#include "render/frame.h"
#include "render/render_state.h"
#include "sim/show.h"
#include "stand_in_pictures.h"
#include "support/alloc_counter.h"
#include "text/font.h"
#include "ui/gesture_state.h"
#include "ui/menu.h"

namespace {

// What a scene is drawn with.
struct Kit {
  FontSet fonts;
  PictureSet pictures;
  bool licence_notice = false;
};

std::filesystem::path game_folder() {
  if (const char* root = std::getenv("ORLOP_GAME_ROOT")) return root;
  return GANTRYBELL_GAME_FOLDER;
}

// The game folder's fonts and paintings as the game loads them; none when it delivers nothing.
const std::optional<Kit>& delivered_kit() {
  static const std::optional<Kit> kit = []() -> std::optional<Kit> {
    const std::filesystem::path folder = game_folder();
    DeliveryReport report = open_delivery(folder);
    Kit delivered{load_fonts(report), load_pictures(report), find_licence_notice(folder)};
    if (report.delivered_count == 0) return std::nullopt;
    return delivered;
  }();
  return kit;
}

// The delivered fonts with painted stand-ins wherever the delivery has no picture.
std::optional<Kit> painted_kit() {
  std::optional<Kit> kit = delivered_kit();
  if (!kit) return std::nullopt;
  const PictureSet stand_ins = stand_in_pictures();
  PictureSet& p = kit->pictures;
  const auto fill = [](std::optional<Picture>& slot, const std::optional<Picture>& stand_in) {
    if (!slot) slot = stand_in;
  };
  fill(p.stage_backdrop, stand_ins.stage_backdrop);
  for (size_t i = 0; i < p.fennick_poses.size(); ++i) {
    fill(p.fennick_poses[i], stand_ins.fennick_poses[i]);
  }
  fill(p.fennick_shade, stand_ins.fennick_shade);
  fill(p.fennick_head, stand_ins.fennick_head);
  fill(p.ghost, stand_ins.ghost);
  fill(p.embers, stand_ins.embers);
  fill(p.smoke, stand_ins.smoke);
  for (size_t i = 0; i < p.prop_pictures.size(); ++i) {
    fill(p.prop_pictures[i], stand_ins.prop_pictures[i]);
  }
  return kit;
}

// A show mid-trick in Rig: the first promise of the week, its prop in hand,
// a jeer and a sabotage caption in the air, cabbages flying.
struct Scene {
  Show show = new_show(99, SaveData{});
  RenderState state;
  Canvas canvas = make_canvas();
  MenuState menu;
  GestureState gesture;
  uint64_t now_ms = 0;

  explicit Scene(const Kit& kit) {
    state.fonts = kit.fonts;
    state.pictures = kit.pictures;
    state.licence_notice = kit.licence_notice;
    state.kept.redraw_changes = true;  // as the game's canvas does: each frame redraws what changed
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
void time_frames(benchmark::State& bench, Scene& scene, uint64_t window_frames) {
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

// ---- The cases ---------------------------------------------------------------

constexpr uint64_t ENDLESS = std::numeric_limits<uint64_t>::max();

struct Case {
  std::string name;
  std::function<void(Scene&)> stage;  // turns the Rig scene into the case's moment
  uint64_t window_frames = ENDLESS;
};

std::function<void(Scene&)> in_phase(Phase phase) {
  return [phase](Scene& scene) {
    scene.show.phase = phase;
    if (phase == Phase::NightCard) scene.show.phase_ms = 0;
  };
}

// The cellar at its most expensive: a famous cellar (legend 100, the main
// lamp's light at its widest), the trolley's target glow, the pointer over a
// slot and the needed prop ringed on another, every sabotage on offer.
std::function<void(Scene&)> lit_in_phase(Phase phase) {
  return [phase](Scene& scene) {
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
    in_phase(phase)(scene);
  };
}

// The Ending phase with an ending chosen: its scene, the sheet and the button.
std::function<void(Scene&)> ending_sheet(Ending ending) {
  return [ending](Scene& scene) {
    scene.show.phase = Phase::Ending;
    scene.show.ending = ending;
  };
}

// The title with the pointer on a menu line and a status message.
void title_menu(Scene& scene) {
  scene.show.phase = Phase::Title;
  scene.menu.status_message = "Progress forgotten.";
  scene.gesture.pointer_x = 480.0f;
  scene.gesture.pointer_y = 280.0f;
}

void credits(Scene& scene) {
  scene.menu.credits_open = true;
}

// The credits with the font licence line, the Back button under the pointer.
void credits_with_licence(Scene& scene) {
  scene.menu.credits_open = true;
  scene.state.licence_notice = true;
  scene.gesture.pointer_x = 480.0f;
  scene.gesture.pointer_y = 490.0f;
}

// The house at its busiest: every seat jeering at a high legend, two caption
// bubbles, six cabbages in the air and a surfaced prop with its caption. The
// clock runs over the same 800 ms again and again so none of it expires.
std::function<void(Scene&)> full_house(Phase phase) {
  return [phase](Scene& scene) {
    scene.show.phase = phase;
    scene.show.legend = 100.0f;
    scene.show.mood = -0.6f;
    scene.feed(
        {make_event(EventKind::CrowdReacted, 2, uint8_t(Reaction::Jeer)),
         make_event(EventKind::WrongAction, uint8_t(Station::Ropes), 1, scene.show.held_prop)});
  };
}
constexpr uint64_t FULL_HOUSE_WINDOW = 50;  // 800 ms

// Rig with a trapdoor held open (the prop in hand riding its lift), the bellows
// pumped and the cage shaken: the smoke's puffs and the doves are live, and the
// backcloth hangs from a step just done.
void rig_stations_live(Scene& scene) {
  scene.show.phase = Phase::Rig;
  for (Station s : {Station::TrapdoorLeft, Station::Bellows, Station::Cage}) {
    scene.gesture.station_pressed[size_t(s)] = true;
  }
  scene.gesture.station_value[size_t(Station::TrapdoorLeft)] = 0.9f;
  scene.feed({make_event(EventKind::StepDone, uint8_t(Station::Ropes))});
}

// Result just after a grade: the sparkle ring (or the botched prop bouncing).
std::function<void(Scene&)> result_graded(Grade grade) {
  return [grade](Scene& scene) {
    scene.show.phase = Phase::Result;
    scene.show.stage_mood = 2;
    scene.feed({make_event16(EventKind::TrickGraded, uint8_t(grade), 0)});
  };
}

std::vector<Case> cases() {
  const std::pair<const char*, Phase> phases[] = {
      {"title", Phase::Title},     {"night_card", Phase::NightCard}, {"announce", Phase::Announce},
      {"rig", Phase::Rig},         {"result", Phase::Result},        {"between", Phase::Between},
      {"night_end", Phase::NightEnd}, {"ending", Phase::Ending}};
  std::vector<Case> all;
  for (const auto& [name, phase] : phases) {
    all.push_back({std::string("BM_ComposeFrame/") + name, in_phase(phase)});
  }
  all.push_back({"BM_ComposeCredits", credits});
  for (const auto& [name, phase] : phases) {
    all.push_back({std::string("BM_ComposeFrameLit/") + name, lit_in_phase(phase)});
  }
  const std::pair<const char*, Ending> endings[] = {{"take_the_bow", Ending::TakeTheBow},
                                                    {"shouldered", Ending::Shouldered},
                                                    {"cabbaged", Ending::Cabbaged},
                                                    {"theatre_closed", Ending::TheatreClosed}};
  for (const auto& [name, ending] : endings) {
    all.push_back({std::string("BM_ComposeEndingSheet/") + name, ending_sheet(ending)});
  }
  all.push_back({"BM_ComposeTitleMenu", title_menu});
  all.push_back({"BM_ComposeCreditsWithLicence", credits_with_licence});
  all.push_back({"BM_ComposeFullHouse/rig", full_house(Phase::Rig), FULL_HOUSE_WINDOW});
  all.push_back({"BM_ComposeFullHouse/result", full_house(Phase::Result), FULL_HOUSE_WINDOW});
  all.push_back({"BM_ComposeRigStationsLive", rig_stations_live});
  all.push_back({"BM_ComposeResultGraded/perfect", result_graded(Grade::Perfect)});
  all.push_back({"BM_ComposeResultGraded/botched", result_graded(Grade::Botched)});
  return all;
}

// ---- The memset beside them ------------------------------------------------

// Writing every byte of the canvas once: the floor a frame is measured against.
void BM_memset_canvas(benchmark::State& bench) {
  Canvas canvas = make_canvas();
  int value = 0;
  for (auto _ : bench) {
    std::memset(canvas.pixels.data(), value++ & 0x3F, canvas.pixels.size() * sizeof(uint32_t));
    benchmark::ClobberMemory();
  }
}

constexpr const char* MEMSET_NAME = "BM_memset_canvas";

// A reporter that adds the "memsets" counter to every run and to the mean and
// median of repeated runs: its CPU time over the memset's of the same kind in
// this run. The memset is registered first, so its time is known when the
// frames are reported.
template <typename Base>
class MemsetRatios : public Base {
 public:
  using Base::Base;
  using Run = benchmark::BenchmarkReporter::Run;

  void ReportRuns(const std::vector<Run>& runs) override {
    std::vector<Run> out = runs;
    for (Run& run : out) {
      const bool aggregate = run.run_type == Run::RT_Aggregate;
      if (run.error_occurred ||
          (aggregate && run.aggregate_name != "mean" && run.aggregate_name != "median")) {
        continue;
      }
      const std::string key = aggregate ? run.aggregate_name : std::string();
      if (run.run_name.function_name == MEMSET_NAME) {
        memset_cpu_[key] = run.GetAdjustedCPUTime();
        continue;
      }
      const auto reference = memset_cpu_.find(key);
      if (reference == memset_cpu_.end() || reference->second <= 0.0) continue;
      run.counters["memsets"] = run.GetAdjustedCPUTime() / reference->second;
    }
    Base::ReportRuns(out);
  }

 private:
  std::map<std::string, double> memset_cpu_;  // by aggregate name, "" for repetitions
};

bool has_flag(int argc, char** argv, std::string_view flag) {
  for (int i = 1; i < argc; ++i) {
    if (std::string_view(argv[i]) == flag) return true;
  }
  return false;
}

bool has_prefix(int argc, char** argv, std::string_view prefix) {
  for (int i = 1; i < argc; ++i) {
    if (std::string_view(argv[i]).starts_with(prefix)) return true;
  }
  return false;
}

void register_cases() {
  benchmark::RegisterBenchmark(MEMSET_NAME, BM_memset_canvas)->Unit(benchmark::kMicrosecond);
  std::optional<Kit> plain;
  plain.emplace();
  const std::optional<Kit> painted = painted_kit();
  const std::pair<const char*, const std::optional<Kit>*> kits[] = {
      {"", &plain}, {"/delivered", &delivered_kit()}, {"/painted", &painted}};
  for (const auto& [suffix, kit] : kits) {
    for (const Case& c : cases()) {
      const std::optional<Kit> drawn_with = *kit;
      benchmark::RegisterBenchmark(
          (c.name + suffix).c_str(),
          [c, drawn_with](benchmark::State& bench) {
            if (!drawn_with) {
              bench.SkipWithError("no delivery in the game folder: run scripts/build_delivery.sh");
              return;
            }
            Scene scene(*drawn_with);
            c.stage(scene);
            time_frames(bench, scene, c.window_frames);
          })
          ->Unit(benchmark::kMicrosecond);
    }
  }
}

}  // namespace

int main(int argc, char** argv) {
  // The reporters are chosen here so that they carry the ratio: JSON when asked
  // for on the console or in a file (--benchmark_out), else the console table.
  const bool json = has_flag(argc, argv, "--benchmark_format=json");
  const bool to_file = has_prefix(argc, argv, "--benchmark_out=");
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  register_cases();
  // Counters inline (name=value): the aggregates without a ratio would
  // otherwise interrupt the table with headers.
  MemsetRatios<benchmark::ConsoleReporter> console(benchmark::ConsoleReporter::OO_None);
  MemsetRatios<benchmark::JSONReporter> json_console;
  MemsetRatios<benchmark::JSONReporter> file;
  benchmark::BenchmarkReporter* display = &console;
  if (json) display = &json_console;
  benchmark::RunSpecifiedBenchmarks(display, to_file ? &file : nullptr);
  benchmark::Shutdown();
  return 0;
}
