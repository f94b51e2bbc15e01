// The delivered files, fonts, pictures and sounds loaded
// as start-up loads them, and the sound layer muted and unmuted without a device.
#include <array>
#include <chrono>

#include "bot/self_test_checks.h"
#include "desk_gfx/pictures.h"
#include "sfx/audio.h"
#include "sfx/recording_engine.h"
#include "ui/menu.h"

namespace {

// Decoding a whole delivery takes a few seconds at worst; a bank that has not
// come by then counts as none.
constexpr std::chrono::seconds BANK_WAIT{30};
constexpr uint64_t SEED_FOR_SOUNDS = 7;

// What the frame loop hands the sound layer in a busy frame: a prop taken, a
// step done, a cheering house and a graded trick.
constexpr std::array<uint32_t, 4> BUSY_FRAME_CUES = {
    make_event(EventKind::PropPicked, 0),
    make_event(EventKind::StepDone, uint8_t(Station::Ropes)),
    make_event(EventKind::CrowdReacted, 2, uint8_t(Reaction::Applause)),
    make_event16(EventKind::TrickGraded, uint8_t(Grade::Perfect), 0),
};

// Never a real device: should the layer open one when it must not, it finds
// an engine that only listens.
std::unique_ptr<AudioEngine> recording_engine() {
  return std::make_unique<RecordingEngine>();
}

// One frame's calls of the frame loop, with the player at the window.
void run_frame_calls(AudioState& audio) {
  const Show title = new_show(SEED_FOR_SOUNDS, SaveData{});
  open_device(audio);
  play_events(audio, BUSY_FRAME_CUES, 0);
  update_for_phase(audio, title);
}

}  // namespace

CheckResult check_delivered_files(SelfTestContext& context) {
  const SelfTestFolder where = resolve_self_test_folder(resolve_game_folder(game_root_variable()));
  context.files_piece = where.label;
  context.delivery = open_delivery(where.folder);
  context.render.fonts = load_fonts(context.delivery);
  return std::nullopt;
}

CheckResult check_pictures_and_sounds(SelfTestContext& context) {
  context.render.pictures = load_pictures(context.delivery);
  context.render.licence_notice = find_licence_notice(context.delivery.game_folder);

  AudioState muted = start_audio(context.delivery.game_folder, true, recording_engine);
  wait_for_bank(muted, BANK_WAIT, 0);
  run_frame_calls(muted);
  const uint32_t decoded = muted.bank ? catalogue_sounds_in_bank(*muted.bank) : 0;
  if (decoded == 0) return std::string("the muted run decoded no sounds");
  if (muted.open_count != 0 || muted.played_count != 0) {
    return "muted: the device was opened " + std::to_string(muted.open_count) + " times and " +
           std::to_string(muted.played_count) + " sounds were played";
  }

  const AudioState unmuted = new_audio_state(false, recording_engine);
  const std::string starts = volume_word(unmuted.volume_level, unmuted.muted);
  if (starts != "loud") return "unmuted: the music starts " + starts;
  const std::string title_says = volume_word(muted.volume_level, muted.muted);
  if (title_says != "off") return "muted: the title says music " + title_says;

  context.sound_piece = "muted: " + std::to_string(decoded) +
                        " sounds decoded, device never opened, nothing played; unmuted: music "
                        "starts " +
                        starts;
  context.bank = std::move(muted.bank);
  return std::nullopt;
}

CheckResult check_sounds_from_files(SelfTestContext& context) {
  context.sounds_from_files = context.bank ? catalogue_sounds_from_files(*context.bank) : 0;
  return std::nullopt;
}
