// Sounds in memory at the engine's rate: delivered files as compact 16-bit
// samples in their own channel count, synthesised substitutes as exact floats.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "sfx/catalogue.h"

// Everything in the bank is at the rate the engine plays; delivered files at
// other rates are converted while loading, never while mixing.
constexpr uint32_t SAMPLE_RATE = 44100;

// One of the two sample vectors holds the sound, the other is empty: the bank
// keeps a whole delivery resident, and 16-bit mono effects take a quarter of
// the room stereo floats would, while a substitute keeps the exact values it
// was made with. The mixer reads either as it mixes.
struct Sound {
  std::string_view name;         // the catalogue name (static storage)
  uint8_t channels = 2;          // 1: mono, heard alike on both sides; or 2
  std::vector<int16_t> pcm{};    // a decoded file: interleaved, full scale 32768
  std::vector<float> samples{};  // a substitute: interleaved floats
  bool from_file = false;        // decoded from a delivered file, not synthesised

  uint32_t frames() const { return uint32_t((pcm.size() + samples.size()) / channels); }
};

// --- synthesised substitutes -------------------------------------------------

// Frames of each substitute.
constexpr uint32_t CHIME_FRAMES = 6615;
constexpr uint32_t CLICK_FRAMES = 1764;
constexpr uint32_t BUZZ_FRAMES = 13230;

// The substitute's samples (both channels the same), or nothing for None.
std::vector<float> synthesise(Substitute substitute);

// --- decoding delivered files ---------------------------------------------------

// A whole Ogg Vorbis file decoded into memory as 16-bit samples, as the file has it.
struct DecodedAudio {
  uint32_t rate = 0;
  uint32_t channels = 0;
  std::vector<int16_t> samples;  // interleaved, `channels` per frame
};

// Decodes an Ogg Vorbis file held in memory, straight into one vector of its
// final size where the file says its length. On failure returns nothing and
// puts the reason in `error`. Files of more than two channels or longer than
// ten minutes are refused.
std::optional<DecodedAudio> decode_ogg(std::span<const uint8_t> bytes, std::string& error);

// Brings decoded audio to SAMPLE_RATE, keeping its channels: at that rate
// already it is left as it is, other rates are resampled linearly.
void to_engine_rate(DecodedAudio& audio);
