// Plays a scripted week and writes one frame of every phase (and the credits)
// as PNG files, so anyone can look at each phase without a display; then the
// stage's set pieces (stations at work, sabotages, grades, endings), drawn
// once as they are and once with painted stand-ins for the delivered pictures.
//
//   frame_gallery OUT_FOLDER [GAME_FOLDER]
//
// Every layer is first drawn with its built-in fallback (frame-*.png). When
// the game folder delivers fonts or pictures, the whole set is drawn again
// with them (frame-delivered-*.png), so the real lettering can be looked at
// too. Exits 1 when a phase was never reached or a file could not be written.
#include <array>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include "desk_gfx/pictures.h"
#include "main/delivery/delivery.h"
#include "render/canvas/png.h"
#include "render/event_memory.h"
#include "render/frame.h"
#include "render/render_state.h"
#include "sim/content.h"
#include "sim/show.h"
#include "stand_in_pictures.h"
#include "text/layout.h"
#include "ui/gesture_state.h"
#include "ui/menu.h"

namespace {

constexpr uint32_t FRAME_MS = 16;
constexpr uint32_t FAST_MS = 100;
constexpr uint32_t MAX_FRAMES = 200000;  // a script that stalls gives up rather than hangs

// What a set of frames is drawn with: the built-in fallbacks, or a delivery.
struct Lettering {
  std::string prefix;  // of the file names after "frame-"
  FontSet fonts;
  PictureSet pictures;
  bool licence_notice = false;
};

struct Gallery {
  std::filesystem::path out;
  std::string prefix;
  Show show = new_show(20240607, SaveData{});
  RenderState state;
  Canvas canvas = make_canvas();
  MenuState menu;
  GestureState gesture;
  uint64_t now_ms = 0;
  uint32_t frames = 0;
  std::vector<uint32_t> extra_cues;  // scripted cues handed in with the next frame's
  std::vector<std::string> failures;

  // One frame: the show steps, the memory hears the cues, and (when drawing) a frame is composed.
  void frame(uint32_t ms, bool draw) {
    std::vector<uint32_t> cues = tick(show, ms);
    cues.insert(cues.end(), extra_cues.begin(), extra_cues.end());
    extra_cues.clear();
    now_ms += ms;
    ++frames;
    if (draw) {
      // A black canvas first, so nothing of an earlier frame can show through.
      fill_rect(canvas, 0, 0, int32_t(canvas.width), int32_t(canvas.height), 0x000000);
      compose_frame(state, canvas, show, menu, gesture, now_ms, cues);
    } else {
      observe_cues(state, show, now_ms, cues);
    }
  }

  void run_for(uint32_t ms, bool draw = true) {
    for (uint32_t t = 0; t < ms; t += FRAME_MS) frame(FRAME_MS, draw);
  }

  bool stalled() const { return frames > MAX_FRAMES; }

  // Draws one more frame and writes it; `expected` is the phase it must show.
  void capture(const std::string& name, Phase expected) {
    frame(FRAME_MS, true);
    if (show.phase != expected) {
      failures.push_back("frame-" + name + ": the show is in " + phase_name(show.phase));
    }
    write(name);
  }

  // Draws a staged copy of the show at this moment and writes it.
  void capture_staged(const std::string& name, const Show& staged) {
    fill_rect(canvas, 0, 0, int32_t(canvas.width), int32_t(canvas.height), 0x000000);
    compose_frame(state, canvas, staged, menu, gesture, now_ms, {});
    write(name);
  }

  void write(const std::string& name) {
    const std::vector<uint8_t> png = encode_png(canvas);
    const std::filesystem::path path = out / ("frame-" + prefix + name + ".png");
    std::ofstream file(path, std::ios::binary);
    file.write(reinterpret_cast<const char*>(png.data()), std::streamsize(png.size()));
    if (png.empty() || !file) failures.push_back("could not write " + path.string());
  }
};

// Where a shelf slot's prop sits, for a pointer that looks as if it clicked there.
void point_at_slot(GestureState& gesture, uint8_t slot) {
  gesture.pointer_x = float(43 + 72 * (slot % 4));
  gesture.pointer_y = float(312 + 88 * (slot / 4));
}

// A tidy cellar hand: one action a frame toward the first unfinished step.
void rig_one_action(Gallery& g) {
  Show& show = g.show;
  const StepView* step = nullptr;
  for (uint8_t i = 0; i < show.step_count; ++i) {
    if (!show.step_view[i].done) {
      step = &show.step_view[i];
      break;
    }
  }
  if (step == nullptr) return;
  if (step->needs_prop && !(show.holding && show.held_prop == step->prop)) {
    for (uint8_t slot = 0; slot < SHELF_SLOTS; ++slot) {
      if (show.shelf[slot] != step->prop) continue;
      point_at_slot(g.gesture, slot);
      apply(show, BotAction::pick_slot(slot));
      return;
    }
  }
  if (!step->needs_prop && show.holding) {
    apply(show, BotAction::drop_held());
  } else if (step->hold_ms == 0) {
    apply(show, BotAction::use_station(step->station));
  } else if (show.held_station != step->station) {
    apply(show, BotAction::hold_station(step->station, true));
  }
}

// Plays on, without drawing, until the show reaches `phase`.
void play_until(Gallery& g, Phase phase) {
  while (g.show.phase != phase && !g.stalled()) {
    switch (g.show.phase) {
      case Phase::Title:
        apply(g.show, BotAction::start());
        break;
      case Phase::Rig:
        rig_one_action(g);
        break;
      case Phase::NightEnd:
      case Phase::Ending:
      case Phase::NightCard:
      case Phase::Announce:
      case Phase::Result:
      case Phase::Between:
        apply(g.show, BotAction::next());
        break;
    }
    g.frame(FAST_MS, false);
  }
}

// The game folder's fonts and pictures, or nothing when it delivers neither.
std::optional<Lettering> delivered_lettering(const std::filesystem::path& game_folder) {
  DeliveryReport report = open_delivery(game_folder);
  Lettering delivered{"delivered-", load_fonts(report), load_pictures(report),
                      find_licence_notice(game_folder)};
  if (report.delivered_count == 0) return std::nullopt;
  return delivered;
}

void script_week(Gallery& g) {
  g.gesture.pointer_x = 480.0f;
  g.gesture.pointer_y = 238.0f;
  g.run_for(500);
  g.capture("title", Phase::Title);

  apply(g.show, BotAction::start());
  g.run_for(600);
  g.capture("nightcard", Phase::NightCard);

  g.run_for(2200);  // the card gives way to the first promise by itself
  g.run_for(800);
  g.capture("announce", Phase::Announce);

  // Mid-trick: a prop just taken, a fumble at the cage, and a jeering house.
  apply(g.show, BotAction::next());
  g.run_for(300);
  for (int i = 0; i < 3 && g.show.phase == Phase::Rig && !g.show.holding; ++i) {
    rig_one_action(g);
    g.run_for(FRAME_MS);
  }
  g.extra_cues = {make_event(EventKind::WrongAction, uint8_t(Station::Cage), 1, g.show.held_prop),
                  make_event(EventKind::CrowdReacted, 2, uint8_t(Reaction::Jeer))};
  g.gesture.pointer_x += 40.0f;
  g.run_for(400);
  g.capture("rig", Phase::Rig);

  play_until(g, Phase::Result);
  g.run_for(300);
  g.capture("result", Phase::Result);

  play_until(g, Phase::Between);
  g.run_for(300);
  g.capture("between", Phase::Between);

  play_until(g, Phase::NightEnd);
  g.gesture.pointer_x = 480.0f;
  g.gesture.pointer_y = 392.0f;  // over the card's button
  g.run_for(300);
  g.capture("nightend", Phase::NightEnd);

  play_until(g, Phase::Ending);
  g.gesture.pointer_y = 496.0f;
  g.run_for(300);
  g.capture("ending", Phase::Ending);

  g.menu.credits_open = true;
  g.gesture.pointer_y = 490.0f;
  g.capture("credits", Phase::Ending);
  g.menu.credits_open = false;
}

// The three props the atlas paints, each where a prop can be seen: on the
// left lift, the right lift and the trolley, and on the shelves, with
// nothing in hand so each shows its own.
void capture_atlas_props(Gallery& g, const std::string& name) {
  const uint8_t props[] = {prop_by_key("key"), prop_by_key("milk"), prop_by_key("candle")};
  const Station stations[] = {Station::TrapdoorLeft, Station::TrapdoorRight, Station::Trolley};
  Show staged = g.show;
  staged.holding = false;
  const EventMemory kept = g.state.memory;
  for (size_t i = 0; i < std::size(props); ++i) {
    g.state.memory.station_delivered[size_t(stations[i])] = {true, props[i]};
    staged.shelf[i] = props[i];
    staged.shelf[i + 4] = props[i];
  }
  g.capture_staged(name, staged);
  g.state.memory = kept;
}

// The stage's set pieces, packed closer than a week would bring them: every
// station worked at once, the three sabotages, three grades, and the staged
// bearings and endings that change the stage. Written as frame-<prefix>*.png.
void script_stage(Gallery& g, const std::string& prefix) {
  play_until(g, Phase::Rig);
  g.gesture.pointer_x = 480.0f;
  g.gesture.pointer_y = 420.0f;
  const GestureState idle = g.gesture;
  const float hands[STATION_COUNT] = {0.8f, 0.9f, 0.6f, 1.0f, 1.0f, 0.5f};
  for (uint8_t s = 0; s < STATION_COUNT; ++s) {
    g.gesture.station_pressed[s] = true;
    g.gesture.station_value[s] = hands[s];
  }
  g.run_for(400);
  g.capture(prefix + "stations", Phase::Rig);
  capture_atlas_props(g, prefix + "props");
  g.gesture = idle;

  struct Piece {
    EventKind kind;
    uint8_t arg;
    uint32_t after_ms;
    const char* name;
  };
  const Piece pieces[] = {
      {EventKind::Sabotaged, uint8_t(Sabotage::DropFalseBottom), 700, "drop"},
      {EventKind::Sabotaged, uint8_t(Sabotage::ShowWires), 300, "wires"},
      {EventKind::Sabotaged, uint8_t(Sabotage::WrongVolunteer), 800, "volunteer"},
      {EventKind::TrickGraded, uint8_t(Grade::Perfect), 500, "perfect"},
      {EventKind::TrickGraded, uint8_t(Grade::Botched), 300, "botched"},
      {EventKind::TrickGraded, uint8_t(Grade::Accident), 600, "accident"},
  };
  for (const Piece& piece : pieces) {
    g.extra_cues = {make_event(piece.kind, piece.arg)};
    g.run_for(piece.after_ms, false);
    g.capture(prefix + piece.name, g.show.phase);
    g.run_for(3000, false);  // let the effect die away before the next
  }

  Show staged = g.show;
  staged.stage_mood = 1;
  g.capture_staged(prefix + "flustered", staged);
  staged.stage_mood = 2;
  staged.phase = Phase::Ending;
  staged.ending = Ending::Shouldered;
  g.capture_staged(prefix + "shouldered", staged);
  staged.stage_mood = 3;
  staged.ending = Ending::TakeTheBow;
  g.capture_staged(prefix + "bow", staged);
}

// A gallery writing into `out`, lettered as `lettering` says and showing `pictures`.
Gallery lettered_gallery(const std::filesystem::path& out, const Lettering& lettering,
                         const PictureSet& pictures) {
  Gallery gallery;
  gallery.out = out;
  gallery.prefix = lettering.prefix;
  gallery.state.fonts = lettering.fonts;
  gallery.state.pictures = pictures;
  gallery.state.licence_notice = lettering.licence_notice;
  return gallery;
}

// The week and the stage's set pieces, both with and without stand-in pictures,
// drawn with one lettering. Returns what went wrong.
std::vector<std::string> write_set(const std::filesystem::path& out, const Lettering& lettering) {
  Gallery gallery = lettered_gallery(out, lettering, lettering.pictures);
  script_week(gallery);
  if (gallery.stalled()) gallery.failures.push_back("the scripted week stalled");

  std::vector<std::string> failures = gallery.failures;
  for (const bool pictured : {false, true}) {
    Gallery stage =
        lettered_gallery(out, lettering, pictured ? stand_in_pictures() : lettering.pictures);
    script_stage(stage, pictured ? "stage-pictures-" : "stage-");
    if (stage.stalled()) stage.failures.push_back("the stage's script stalled");
    failures.insert(failures.end(), stage.failures.begin(), stage.failures.end());
  }
  return failures;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2 || argc > 3) {
    std::fprintf(stderr, "usage: frame_gallery OUT_FOLDER [GAME_FOLDER]\n");
    return 2;
  }
  const std::filesystem::path out = argv[1];
  std::error_code error;
  std::filesystem::create_directories(out, error);

  std::vector<std::string> failures = write_set(out, Lettering{});
  const std::optional<Lettering> delivered =
      argc == 3 ? delivered_lettering(argv[2]) : std::nullopt;
  if (delivered) {
    const std::vector<std::string> more = write_set(out, *delivered);
    failures.insert(failures.end(), more.begin(), more.end());
  }
  for (const std::string& failure : failures) std::fprintf(stderr, "%s\n", failure.c_str());
  if (!failures.empty()) return 1;
  std::printf("frame_gallery: nine frames and the stage's set pieces in %s%s\n",
              out.string().c_str(),
              delivered ? ", and again with the delivered files (frame-delivered-*)" : "");
  return 0;
}
