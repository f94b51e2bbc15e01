// mixdown: the self-test's nine scripted weeks heard through the game's own
// cues and mixer, with the sounds delivered in a game folder and the music
// loud, written to one WAV file; prints the peak and loudness of every phase.
// The measuring stick for the mix's levels: nothing may come near full scale.
//
//   mixdown GAME_FOLDER OUT.wav
//
// Show time runs at 60 frames a second with no device: each of the bots'
// 100 ms steps is six frames, the step's events heard in its first. Before
// every week the title plays for a few seconds; after it the ending track
// plays out.
#include <array>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <span>
#include <string>
#include <vector>

#include "bot/bots.h"
#include "sfx/audio.h"
#include "sfx/mixer_engine.h"
#include "wav_file.h"

namespace {

constexpr uint64_t SCRIPTED_WEEK_SEED = 1887;  // the self-test's weeks
constexpr uint32_t FRAME_RATE = 60;
constexpr uint32_t SAMPLES_PER_FRAME = SAMPLE_RATE / FRAME_RATE;
constexpr uint32_t FRAMES_PER_STEP = BOT_STEP_MS * FRAME_RATE / 1000;
constexpr uint32_t TITLE_FRAMES = 3 * FRAME_RATE;
constexpr uint32_t ENDING_TAIL_FRAMES = FRAME_RATE;  // after the ending track
constexpr uint8_t PHASE_COUNT = uint8_t(Phase::Ending) + 1;
constexpr int32_t FULL_SCALE = 32767;

// Levels of the samples written, as the WAV file holds them, and how hard
// the limiter worked on them, counted in frames of show time.
struct Level {
  double sum_squares = 0.0;
  uint64_t samples = 0;
  int32_t peak = 0;
  uint64_t at_full_scale = 0;
  uint64_t limited_frames = 0;  // frames in which the gain went below LIMITED_DB
  double limited_db_sum = 0.0;
  uint32_t stretches = 0;  // runs of such frames
  float deepest_db = 0.0f;
};

// Reductions smaller than this are not counted as the limiter at work.
constexpr float LIMITED_DB = -0.1f;

void count_limiting(Level& level, float gain_db, bool previous_limited) {
  if (gain_db > LIMITED_DB) return;
  ++level.limited_frames;
  level.limited_db_sum += gain_db;
  if (!previous_limited) ++level.stretches;
  level.deepest_db = std::min(level.deepest_db, gain_db);
}

void measure(Level& level, std::span<const int16_t> samples) {
  for (const int16_t s : samples) {
    const int32_t magnitude = std::abs(int32_t(s));
    level.sum_squares += double(s) * double(s);
    level.peak = std::max(level.peak, magnitude);
    if (magnitude >= FULL_SCALE) ++level.at_full_scale;
  }
  level.samples += samples.size();
}

double dbfs(double value) {
  return value > 0.0 ? 20.0 * std::log10(value / 32768.0) : -INFINITY;
}

void print_level(const char* name, const Level& level) {
  if (level.samples == 0) return;
  std::printf(
      "%-10s %8.1f s  peak %6.2f dBFS  rms %6.2f dBFS  %5llu at full scale  "
      "limited %5.2f s in %3u stretches, deepest %5.2f dB\n",
      name, double(level.samples) / 2.0 / SAMPLE_RATE, dbfs(level.peak),
      dbfs(std::sqrt(level.sum_squares / double(level.samples))),
      static_cast<unsigned long long>(level.at_full_scale),
      double(level.limited_frames) / FRAME_RATE, level.stretches, level.deepest_db);
}

void print_limiting(const Level& level) {
  const double share = 100.0 * double(level.limited_frames) * 2.0 * SAMPLE_RATE /
                       (double(level.samples) * FRAME_RATE);
  const double mean_db =
      level.limited_frames ? level.limited_db_sum / double(level.limited_frames) : 0.0;
  std::printf("limiter: at work %.3f %% of the time, %.2f dB down on average while it is\n", share,
              -mean_db);
}

struct Mixdown {
  AudioState audio;
  MixerEngine* engine = nullptr;  // the audio state's engine
  WavWriter& wav;
  std::vector<float> buffer = std::vector<float>(2 * SAMPLES_PER_FRAME);
  uint64_t frame = 0;
  bool limited = false;  // in the frame before
  std::array<Level, PHASE_COUNT> by_phase{};
  Level whole{};
};

// One frame of the game's sound, as the frame loop calls it, mixed and written.
void run_frame(Mixdown& m, const Show& show, std::span<const uint32_t> events) {
  const uint64_t now_ms = m.frame * 1000 / FRAME_RATE;
  play_events(m.audio, events, now_ms);
  update_for_phase(m.audio, show);
  Limiter& limiter = m.engine->mixer.limiter;
  limiter.lowest_gain = 1.0f;
  mix(m.engine->mixer, m.buffer);
  const std::span<const int16_t> written = m.wav.write(m.buffer);
  const float gain_db = 20.0f * std::log10(limiter.lowest_gain);
  for (Level* level : {&m.by_phase[uint8_t(show.phase)], &m.whole}) {
    measure(*level, written);
    count_limiting(*level, gain_db, m.limited);
  }
  m.limited = gain_db <= LIMITED_DB;
  ++m.frame;
}

void run_frames(Mixdown& m, const Show& show, uint32_t frames) {
  for (uint32_t i = 0; i < frames; ++i) run_frame(m, show, {});
}

// How long the ending's track plays, in frames.
uint32_t ending_frames(const Mixdown& m, const Show& show) {
  const MusicTrack track =
      show.ending ? MusicTrack(uint8_t(*show.ending)) : MusicTrack::EndShoulder;
  const Sound* sound = find_sound(*m.audio.bank, music_sound(track));
  return (sound ? sound->frames() / SAMPLES_PER_FRAME : 0) + ENDING_TAIL_FRAMES;
}

// One scripted week, from the title to the end of its ending track. Returns
// the bot's error, if it met one.
std::optional<std::string> play_week(Mixdown& m, BotPersona persona) {
  Show show = new_show(SCRIPTED_WEEK_SEED, SaveData{});
  run_frames(m, show, TITLE_FRAMES);
  const BotRun run = run_bot(show, persona, [&](const Show& s, std::span<const uint32_t> events) {
    run_frame(m, s, events);
    run_frames(m, s, FRAMES_PER_STEP - 1);
  });
  if (run.error) return std::string(persona_name(persona)) + ": " + *run.error;
  run_frames(m, show, ending_frames(m, show));
  return std::nullopt;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: mixdown GAME_FOLDER OUT.wav\n");
    return 2;
  }
  const auto started = std::chrono::steady_clock::now();
  DeliveryReport report = open_delivery(std::filesystem::path(argv[1]));
  std::optional<SoundBank> bank = load_bank(report);
  if (!bank) {
    std::fprintf(stderr, "mixdown: the sounds could not be loaded\n");
    return 1;
  }
  std::printf("%u of %zu sounds from files in %s\n", bank_sounds_from_files(*bank), BANK_SIZE,
              argv[1]);

  WavWriter wav(argv[2], SAMPLE_RATE);
  Mixdown m{.audio = new_audio_state(false, {}), .wav = wav};
  m.audio.open_engine = [&m] {
    auto engine = std::make_unique<MixerEngine>();
    m.engine = engine.get();
    return engine;
  };
  m.audio.bank = std::move(bank);
  open_device(m.audio);

  for (uint8_t p = 0; p < PERSONA_COUNT && wav.ok(); ++p) {
    if (const auto error = play_week(m, BotPersona(p))) {
      std::fprintf(stderr, "mixdown: %s\n", error->c_str());
      return 1;
    }
  }
  if (!wav.finish()) {
    std::fprintf(stderr, "mixdown: %s\n", wav.error().c_str());
    return 1;
  }

  for (uint8_t p = 0; p < PHASE_COUNT; ++p) print_level(phase_name(Phase(p)), m.by_phase[p]);
  print_level("all", m.whole);
  print_limiting(m.whole);
  const std::chrono::duration<double> took = std::chrono::steady_clock::now() - started;
  std::printf("%llu sounds played; mixed and written in %.1f s to %s\n",
              static_cast<unsigned long long>(m.audio.played_count), took.count(), argv[2]);
  return 0;
}
