// Sounds in memory, decoded or synthesised, as stereo floats at the engine's rate.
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

struct Sound {
  std::string_view name;       // the catalogue name (static storage)
  std::vector<float> samples;  // interleaved left, right; every frame at SAMPLE_RATE
  bool from_file = false;      // decoded from a delivered file, not synthesised

  uint32_t frames() const { return uint32_t(samples.size() / 2); }
};

// --- synthesised substitutes -------------------------------------------------

// Frames of each substitute.
constexpr uint32_t CHIME_FRAMES = 6615;
constexpr uint32_t CLICK_FRAMES = 1764;
constexpr uint32_t BUZZ_FRAMES = 13230;

// The substitute's samples (both channels the same), or nothing for None.
std::vector<float> synthesise(Substitute substitute);

// --- decoding delivered files ---------------------------------------------------

// A whole Ogg Vorbis file decoded into memory, as the file has it.
struct DecodedAudio {
  uint32_t rate = 0;
  uint32_t channels = 0;
  std::vector<float> samples;  // interleaved, `channels` per frame
};

// Decodes an Ogg Vorbis file held in memory. On failure returns nothing and
// puts the reason in `error`. Files of more than two channels or longer than
// ten minutes are refused.
std::optional<DecodedAudio> decode_ogg(std::span<const uint8_t> bytes, std::string& error);

// Stereo at SAMPLE_RATE: mono is doubled, other rates are resampled linearly.
std::vector<float> to_engine_format(const DecodedAudio& audio);
