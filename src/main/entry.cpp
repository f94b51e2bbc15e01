// The start-up sequence, in its fixed order, and the start-up report.
#include "main/entry.h"

#include <chrono>
#include <cstdio>
#include <memory>

#include "bot/rehearsal.h"
#include "bot/self_test.h"
#include "desk_gfx/pictures.h"
#include "main/args.h"
#include "main/delivery/delivery.h"
#include "main/frame_loop.h"
#include "main/platform_window.h"
#include "main/startup_report.h"
#include "render/frame.h"
#include "save/save.h"
#include "sfx/device/sdl_engine.h"
#include "text/font.h"

namespace {

constexpr const char* WINDOW_TITLE = "Gantrybell";
// --timing counts the sounds that came from files, so it waits for the bank;
// decoding a whole delivery takes a few seconds at worst.
constexpr std::chrono::seconds BANK_WAIT_FOR_REPORT{20};

void print_line(std::FILE* stream, std::string_view prefix, std::string_view text) {
  std::fprintf(stream, "%.*s%.*s\n", int(prefix.size()), prefix.data(), int(text.size()),
               text.data());
  std::fflush(stream);
}

int run_self_test_and_report() {
  const SelfTestOutcome outcome = run_self_test();
  if (outcome.passed) {
    print_line(stdout, "selftest ok: ", outcome.message);
    return 0;
  }
  print_line(stderr, "selftest FAILED: ", outcome.message);
  return 1;
}

SoundCount sound_count(AudioState& audio) {
  SoundCount count{0, uint32_t(BANK_SIZE)};
  if (wait_for_bank(audio, BANK_WAIT_FOR_REPORT, 0))
    count.from_files = bank_sounds_from_files(*audio.bank);
  return count;
}

}  // namespace

int run_entry(std::span<const std::string> args) {
  // 1. The self-test answers before anything else is read or loaded.
  if (has_option(args, "--selftest")) return run_self_test_and_report();

  // 2 to 5. Start mark, game folder, progress, the show.
  StartupClock clock;
  // A bad --scale is refused before anything is loaded.
  std::string scale_error;
  const std::optional<uint8_t> scale = requested_scale(args, scale_error);
  if (!scale) {
    print_line(stderr, "", scale_error);
    return 2;
  }
  const Environment env = read_environment();
  const std::filesystem::path game_folder = resolve_game_folder(env.game_root);

  // The session is large (fonts, pictures, the canvas): it lives on the heap.
  auto session = std::make_unique<GameSession>();
  session->args.assign(args.begin(), args.end());
  session->progress = load();
  replace_show(*session);

  // 6. Rehearsal, only for developers.
  if (has_option(args, "--rehearse")) {
    if (!env.dev) {
      print_line(stderr, "", REHEARSE_REFUSAL);
      return 2;
    }
    if (const auto mode = option_value(args, "--rehearse")) rehearse(session->show, *mode);
  }

  // 7. Fonts, then pictures, from the game folder.
  DeliveryReport delivery = open_delivery(game_folder);
  session->render.fonts = load_fonts(delivery);
  session->render.pictures = load_pictures(delivery);
  session->render.licence_notice = find_licence_notice(game_folder);
  // The loop's canvas keeps each frame until the next: only what changed is redrawn.
  session->render.kept.redraw_changes = true;
  clock.mark(StartupStage::Pictures);

  // 8. Sound: the loading thread decodes the catalogue while the rest starts.
  session->audio = start_audio(game_folder, env.mute, open_sdl_engine);
  clock.mark(StartupStage::Sounds);

  // 9. The title menu.
  session->menu.weeks_worked = session->progress.weeks_played;
  session->menu.volume_word = volume_word(session->audio.volume_level, session->audio.muted);
  session->menu.status_message.clear();
  session->menu.credits_open = false;

  // 10. The first frame, before the window exists.
  session->canvas = make_canvas();
  compose_frame(session->render, session->canvas, session->show, session->menu, gesture_state(),
                0, {});
  clock.mark(StartupStage::Drawn);

  // 11 and 12. The window and its first present (a failure of which is ignored).
  std::string error;
  WindowHandle window =
      open_window(WINDOW_TITLE, int32_t(CANVAS_WIDTH), int32_t(CANVAS_HEIGHT), *scale, error);
  if (!window) {
    print_line(stderr, "could not open the window: ", error);
    return 1;
  }
  clock.mark(StartupStage::Window);
  present(*window, session->canvas);
  clock.mark(StartupStage::FirstFrame);

  // 13. The start-up report replaces the title under --timing.
  if (has_option(args, "--timing"))
    set_title(*window, startup_report(clock, font_count(session->render.fonts),
                                      sound_count(session->audio)));

  // 14. Play until the window closes or Escape on the title. The device goes
  // before the window, whose end shuts SDL down, and the loading thread with it.
  run_frame_loop(*window, *session);
  close_audio(session->audio);
  return 0;
}
