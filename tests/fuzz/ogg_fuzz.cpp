// Delivered sounds: whatever an .ogg file holds, it becomes a sound the mixer
// can play (16-bit samples at the engine's rate in the file's channels, as long
// as the file says) or is refused with a reason, the way the bank loads it.
//
// Each input is decoded as it is and, when its pages' checksums do not match,
// once more with them put right: a mutated page is otherwise thrown away
// before the Vorbis decoder sees it, and the fuzzer never gets past the pages.
#include <algorithm>
#include <cmath>

#include "../sfx/fixtures.h"
#include "fuzz_support.h"
#include "sfx/sound.h"

namespace fs = std::filesystem;

namespace {

// The decoder's own limits, as its header states them.
constexpr uint32_t MOST_CHANNELS = 2;
constexpr uint64_t MOST_SECONDS = 600;

struct Range {
  int16_t low = 0, high = 0;
};

Range range_of(const DecodedAudio& audio, uint32_t channel) {
  Range range{audio.samples[channel], audio.samples[channel]};
  for (size_t i = channel; i < audio.samples.size(); i += audio.channels) {
    range.low = std::min(range.low, audio.samples[i]);
    range.high = std::max(range.high, audio.samples[i]);
  }
  return range;
}

// A Vorbis packet takes at least a byte and gives at most 4096 frames, half
// its longest block: a small file cannot claim a long sound.
constexpr uint64_t MOST_FRAMES_PER_BYTE = 4096;

void check_decoded(const DecodedAudio& audio, size_t file_size) {
  FUZZ_CHECK(audio.channels >= 1 && audio.channels <= MOST_CHANNELS);
  FUZZ_CHECK(audio.rate >= 1);
  FUZZ_CHECK(!audio.samples.empty());
  FUZZ_CHECK(audio.samples.size() % audio.channels == 0);
  const uint64_t frames = audio.samples.size() / audio.channels;
  FUZZ_CHECK(frames <= uint64_t(audio.rate) * MOST_SECONDS);
  FUZZ_CHECK(frames <= MOST_FRAMES_PER_BYTE * file_size);
}

// The bank's sound: the file's channels at the engine's rate for as long as
// the file lasts, each channel never reaching outside what it held.
void check_engine_rate(const DecodedAudio& audio) {
  DecodedAudio engine = audio;
  to_engine_rate(engine);
  const size_t frames = audio.samples.size() / audio.channels;
  const auto expected = size_t(std::llround(double(frames) * SAMPLE_RATE / audio.rate));
  FUZZ_CHECK(engine.rate == SAMPLE_RATE && engine.channels == audio.channels);
  FUZZ_CHECK(engine.samples.size() == expected * audio.channels);
  for (uint32_t c = 0; c < audio.channels; ++c) {
    const Range range = range_of(audio, c);
    for (size_t i = c; i < engine.samples.size(); i += audio.channels)
      FUZZ_CHECK(engine.samples[i] >= range.low && engine.samples[i] <= range.high);
  }
}

void check_file(std::span<const uint8_t> bytes) {
  std::string error;
  const std::optional<DecodedAudio> decoded = decode_ogg(bytes, error);
  if (!decoded) {
    FUZZ_CHECK(!error.empty());
    return;
  }
  check_decoded(*decoded, bytes.size());
  check_engine_rate(*decoded);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::span<const uint8_t> bytes(data, size);
  check_file(bytes);
  std::vector<uint8_t> repaired(bytes.begin(), bytes.end());
  sfx_test::rewrite_pages(repaired, [](ogg_page&, size_t) {});
  if (!std::ranges::equal(repaired, bytes)) check_file(repaired);
  return 0;
}

void fuzz::write_seeds(const fs::path& dir) {
  using sfx_test::encode_ogg;
  using sfx_test::tone;
  // Short, so that mutations stay quick to decode; one at the engine's rate in
  // each channel count, and one that has to be resampled.
  write_file(dir / "mono.ogg", encode_ogg(tone(2000, 1, 44100), 1, 44100));
  write_file(dir / "stereo.ogg", encode_ogg(tone(2000, 2, 44100, 660.0), 2, 44100));
  write_file(dir / "rate-22050.ogg", encode_ogg(tone(1500, 1, 22050, 220.0), 1, 22050));
  write_file(dir / "stereo-48000.ogg", encode_ogg(tone(1500, 2, 48000), 2, 48000));
}
