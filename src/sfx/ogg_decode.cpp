// Delivered Ogg Vorbis files decoded whole from memory, and brought to the engine's format.
#include <vorbis/vorbisfile.h>

#include <algorithm>
#include <array>
#include <bit>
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
// Room is reserved for the length a file's last page claims, but never more
// than a Vorbis stream of this many frames per byte could hold: a small
// hostile file claiming hours must not reserve gigabytes. Real files need a
// few frames a byte.
constexpr uint64_t MOST_CLAIMED_FRAMES_PER_BYTE = 64;
constexpr size_t PAGE_HEADER_BYTES = 27;
constexpr size_t GRANULE_AT = 6;        // a page's granule position, little-endian
constexpr size_t LONGEST_PAGE = 65307;  // header, 255 lacing values, 255 full segments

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

// The frame count the last page of the file claims (its granule position),
// or 0 when there is none to be found. A hint only: a file may lie.
uint64_t claimed_frames(std::span<const uint8_t> bytes) {
  if (bytes.size() < PAGE_HEADER_BYTES) return 0;
  const size_t last = bytes.size() - PAGE_HEADER_BYTES;
  const size_t first = last > LONGEST_PAGE ? last - LONGEST_PAGE : 0;
  for (size_t at = last + 1; at-- > first;) {
    if (std::memcmp(&bytes[at], "OggS", 4) != 0) continue;
    uint64_t granule = 0;
    for (size_t i = 8; i-- > 0;) granule = granule << 8 | bytes[at + GRANULE_AT + i];
    return int64_t(granule) > 0 ? granule : 0;
  }
  return 0;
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
  // The whole decode goes into one vector, reserved once: growing it as it
  // fills would leave copies of the sound behind in the loading thread's heap.
  out.samples.reserve(
      std::min({claimed_frames(bytes), max_frames, MOST_CLAIMED_FRAMES_PER_BYTE * bytes.size()}) *
      out.channels);

  constexpr int BIG_ENDIAN_HOST = std::endian::native == std::endian::big;
  constexpr int SIGNED = 1;
  std::array<int16_t, READ_FRAMES * MAX_CHANNELS> chunk;
  while (true) {
    int link = 0;
    const long got = ov_read(&decoder.file, reinterpret_cast<char*>(chunk.data()),
                             int(chunk.size() * sizeof(int16_t)), BIG_ENDIAN_HOST,
                             int(sizeof(int16_t)), SIGNED, &link);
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
    const size_t count = size_t(got) / sizeof(int16_t);
    if ((out.samples.size() + count) / out.channels > max_frames) {
      error = "longer than " + std::to_string(MAX_SECONDS / 60) + " minutes";
      return std::nullopt;
    }
    out.samples.insert(out.samples.end(), chunk.begin(), chunk.begin() + ptrdiff_t(count));
  }
  if (out.samples.empty()) {
    error = "holds no sound";
    return std::nullopt;
  }
  out.samples.shrink_to_fit();  // only a file that claimed more than it held moves
  return out;
}

void to_engine_rate(DecodedAudio& audio) {
  const size_t frames = audio.channels ? audio.samples.size() / audio.channels : 0;
  if (frames == 0 || audio.rate == 0 || audio.rate == SAMPLE_RATE) return;
  // Linear interpolation between the file's frames: plain, and plenty for
  // effects recorded at a neighbouring rate.
  const auto out_frames = size_t(std::llround(double(frames) * SAMPLE_RATE / audio.rate));
  std::vector<int16_t> out(out_frames * audio.channels);
  const double step = double(audio.rate) / SAMPLE_RATE;
  for (size_t i = 0; i < out_frames; ++i) {
    const double position = double(i) * step;
    const size_t a = std::min(size_t(position), frames - 1);
    const size_t b = std::min(a + 1, frames - 1);
    const double t = position - double(a);
    for (uint32_t c = 0; c < audio.channels; ++c) {
      const double from = audio.samples[a * audio.channels + c];
      const double to = audio.samples[b * audio.channels + c];
      out[i * audio.channels + c] = int16_t(std::lround(from + (to - from) * t));
    }
  }
  audio.samples = std::move(out);
  audio.rate = SAMPLE_RATE;
}
