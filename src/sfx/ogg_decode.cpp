// Delivered Ogg Vorbis files decoded whole from memory, and brought to the engine's format.
#include <vorbis/vorbisfile.h>

#include <algorithm>
#include <cmath>
#include <cstring>

#include "sfx/sound.h"

namespace {

constexpr uint32_t MAX_CHANNELS = 2;
constexpr uint32_t MAX_RATE = 384000;
// A delivered sound longer than this is a mistake, not ten minutes of music:
// refusing it keeps a small hostile file from claiming gigabytes once decoded.
constexpr uint64_t MAX_SECONDS = 600;
constexpr int READ_FRAMES = 4096;

struct MemorySource {
  std::span<const uint8_t> bytes;
  size_t position = 0;
};

size_t read_memory(void* out, size_t size, size_t count, void* source) {
  auto& s = *static_cast<MemorySource*>(source);
  if (size == 0) return 0;
  const size_t items = std::min(count, (s.bytes.size() - s.position) / size);
  if (items == 0) return 0;  // also keeps an empty file's null data away from memcpy
  std::memcpy(out, s.bytes.data() + s.position, items * size);
  s.position += items * size;
  return items;
}

std::string vorbis_error(int code) {
  switch (code) {
    case OV_EREAD:
      return "read error";
    case OV_ENOTVORBIS:
      return "not an Ogg Vorbis file";
    case OV_EVERSION:
      return "unsupported Vorbis version";
    case OV_EBADHEADER:
      return "broken Vorbis header";
    case OV_EBADLINK:
      return "corrupt Ogg Vorbis stream";
    default:
      return "Ogg Vorbis decoder error " + std::to_string(code);
  }
}

// Closes an opened decoder however decoding ends (a failed open cleans up after itself).
struct Decoder {
  OggVorbis_File file{};
  bool open = false;
  ~Decoder() {
    if (open) ov_clear(&file);
  }
};

}  // namespace

std::optional<DecodedAudio> decode_ogg(std::span<const uint8_t> bytes, std::string& error) {
  MemorySource source{bytes};
  // Read front to back as a stream, never seeked: a whole-file decode needs
  // no index, and opening a seekable file walks its links with a search that
  // leaks when a link's headers are broken.
  const ov_callbacks callbacks{read_memory, nullptr, nullptr, nullptr};
  Decoder decoder;
  if (const int rc = ov_open_callbacks(&source, &decoder.file, nullptr, 0, callbacks); rc < 0) {
    error = vorbis_error(rc);
    return std::nullopt;
  }
  decoder.open = true;
  const vorbis_info* info = ov_info(&decoder.file, -1);
  DecodedAudio out;
  out.channels = info ? uint32_t(info->channels) : 0;
  out.rate = info ? uint32_t(std::max(info->rate, 0L)) : 0;
  if (out.channels == 0 || out.channels > MAX_CHANNELS) {
    error = "unsupported channel count " + std::to_string(out.channels);
    return std::nullopt;
  }
  if (out.rate == 0 || out.rate > MAX_RATE) {
    error = "unsupported sample rate " + std::to_string(out.rate);
    return std::nullopt;
  }
  const uint64_t max_frames = uint64_t(out.rate) * MAX_SECONDS;

  while (true) {
    float** pcm = nullptr;
    int link = 0;
    const long got = ov_read_float(&decoder.file, &pcm, READ_FRAMES, &link);
    if (got == OV_HOLE) continue;  // a gap in the data: the decoder picks up after it
    if (got < 0) {
      error = vorbis_error(int(got));
      return std::nullopt;
    }
    if (got == 0) break;
    const vorbis_info* link_info = ov_info(&decoder.file, link);
    if (!link_info || uint32_t(link_info->channels) != out.channels ||
        uint32_t(link_info->rate) != out.rate) {
      error = "channel count or sample rate changes inside the file";
      return std::nullopt;
    }
    if (out.samples.size() / out.channels + uint64_t(got) > max_frames) {
      error = "longer than " + std::to_string(MAX_SECONDS / 60) + " minutes";
      return std::nullopt;
    }
    for (long i = 0; i < got; ++i) {
      for (uint32_t c = 0; c < out.channels; ++c) {
        // A hostile file can make the decoder divide by zero; the mixer's
        // clamp would pass such a sample on to the device untouched.
        if (!std::isfinite(pcm[c][i])) {
          error = "holds samples that are not numbers";
          return std::nullopt;
        }
        out.samples.push_back(pcm[c][i]);
      }
    }
  }
  if (out.samples.empty()) {
    error = "holds no sound";
    return std::nullopt;
  }
  return out;
}

std::vector<float> to_engine_format(const DecodedAudio& audio) {
  const size_t frames = audio.channels ? audio.samples.size() / audio.channels : 0;
  if (frames == 0 || audio.rate == 0) return {};
  const auto sample = [&](size_t frame, uint32_t side) {
    return audio.samples[frame * audio.channels + std::min(side, audio.channels - 1)];
  };
  if (audio.rate == SAMPLE_RATE) {
    std::vector<float> out(frames * 2);
    for (size_t i = 0; i < frames; ++i) {
      out[2 * i] = sample(i, 0);
      out[2 * i + 1] = sample(i, 1);
    }
    return out;
  }
  // Linear interpolation between the file's frames: plain, and plenty for
  // effects recorded at a neighbouring rate.
  const auto out_frames = size_t(std::llround(double(frames) * SAMPLE_RATE / audio.rate));
  std::vector<float> out(out_frames * 2);
  const double step = double(audio.rate) / SAMPLE_RATE;
  for (size_t i = 0; i < out_frames; ++i) {
    const double position = double(i) * step;
    const size_t a = std::min(size_t(position), frames - 1);
    const size_t b = std::min(a + 1, frames - 1);
    const float t = float(position - double(a));
    for (uint32_t side = 0; side < 2; ++side)
      out[2 * i + side] = sample(a, side) + (sample(b, side) - sample(a, side)) * t;
  }
  return out;
}
