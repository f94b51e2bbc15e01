// Writing the mixdown's WAV file.
#include "wav_file.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <limits>

namespace {

constexpr uint16_t STEREO = 2;
constexpr uint16_t BITS = 16;
constexpr uint16_t PCM_FORMAT = 1;
// Forty-four bytes: the twelve-byte RIFF opening, the 24-byte fmt chunk and the 8-byte heading of
// the data chunk.
constexpr size_t HEADER_BYTES = 44;
// A RIFF file counts its bytes in 32 bits.
constexpr uint64_t MOST_DATA_BYTES = std::numeric_limits<uint32_t>::max() - HEADER_BYTES;

// Values are stored little-endian, low byte first, as RIFF requires.
void put16(uint8_t* at, uint16_t v) {
  at[0] = uint8_t(v);
  at[1] = uint8_t(v >> 8);
}
void put32(uint8_t* at, uint32_t v) {
  put16(at, uint16_t(v));
  put16(at + 2, uint16_t(v >> 16));
}

// The RIFF size at offset 4 counts everything after its own eight bytes, so it is 36 plus the
// data. At 44100 Hz the byte rate is 44100 * 2 * 16 / 8 = 176400, and each stereo frame takes 4
// bytes.
std::array<uint8_t, HEADER_BYTES> header(uint32_t rate, uint32_t data_bytes) {
  std::array<uint8_t, HEADER_BYTES> h{};
  std::memcpy(&h[0], "RIFF", 4);
  put32(&h[4], uint32_t(HEADER_BYTES - 8 + data_bytes));
  std::memcpy(&h[8], "WAVEfmt ", 8);
  put32(&h[16], 16);
  put16(&h[20], PCM_FORMAT);
  put16(&h[22], STEREO);
  put32(&h[24], rate);
  put32(&h[28], rate * STEREO * BITS / 8);
  put16(&h[32], STEREO * BITS / 8);
  put16(&h[34], BITS);
  std::memcpy(&h[36], "data", 4);
  put32(&h[40], data_bytes);
  return h;
}

int16_t to_16_bit(float sample) {
  // Full scale is 32768 steps. So 1.0 rounds to 32768 and is clamped to 32767, while -1.0 gives
  // -32768. Rounding follows the current floating-point rounding mode, which is to nearest by
  // default.
  const float scaled = std::nearbyint(sample * 32768.0f);
  return int16_t(std::clamp(scaled, -32768.0f, 32767.0f));
}

}  // namespace

WavWriter::WavWriter(std::filesystem::path out, uint32_t rate)
    : out_(std::move(out)), partial_(out_.string() + ".partial"), rate_(rate) {
  // The samples go to OUT with ".partial" appended, behind a header with zero sizes. Only finish()
  // gives the file its final name.
  file_ = std::fopen(partial_.c_str(), "wb");
  if (!file_) {
    error_ = "cannot write " + partial_.string() + ": " + std::strerror(errno);
    return;
  }
  const auto h = header(rate_, 0);
  if (std::fwrite(h.data(), 1, h.size(), file_) != h.size()) fail("cannot write the header");
}

WavWriter::~WavWriter() {
  // A writer destroyed without finish() still holds its file open. It closes it and deletes the
  // partial file, ignoring any error from the removal.
  if (!file_) return;
  std::fclose(file_);
  std::error_code ignored;
  std::filesystem::remove(partial_, ignored);
}

void WavWriter::fail(const std::string& why) {
  // Only the first failure is kept; later calls leave error_ as it is.
  if (error_.empty()) error_ = partial_.string() + ": " + why;
}

std::span<const int16_t> WavWriter::write(std::span<const float> stereo) {
  // Samples are converted even after a failure, so a caller measuring levels still gets values;
  // only the writing to the file stops.
  scratch_.resize(stereo.size());
  std::transform(stereo.begin(), stereo.end(), scratch_.begin(), to_16_bit);
  const size_t bytes = scratch_.size() * sizeof(int16_t);
  if (!ok() || !file_) return scratch_;
  // The limit keeps the 32-bit sizes that finish() puts in the header from overflowing.
  if (data_bytes_ + bytes > MOST_DATA_BYTES) {
    fail("the mix is too long for a WAV file");
  } else if (std::fwrite(scratch_.data(), 1, bytes, file_) != bytes) {
    fail(std::string("write failed: ") + std::strerror(errno));
  }
  data_bytes_ += bytes;
  return scratch_;
}

bool WavWriter::finish() {
  if (!file_) return false;
  // The header is rewritten at offset 0 with the final data size only when every earlier step
  // succeeded. The file is closed either way.
  if (ok()) {
    const auto h = header(rate_, uint32_t(data_bytes_));
    if (std::fseek(file_, 0, SEEK_SET) != 0 ||
        std::fwrite(h.data(), 1, h.size(), file_) != h.size())
      fail("cannot finish the header");
  }
  const bool closed = std::fclose(file_) == 0;
  // Cleared so the destructor does not close the file a second time.
  file_ = nullptr;
  if (!closed) fail("cannot close the file");
  std::error_code ec;
  // The file takes OUT's name only if the header and the close both succeeded; otherwise the
  // partial file is removed.
  if (ok()) std::filesystem::rename(partial_, out_, ec);
  if (ec) fail("cannot rename to " + out_.string() + ": " + ec.message());
  if (!ok()) std::filesystem::remove(partial_, ec);
  return ok();
}
