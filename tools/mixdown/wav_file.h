// A 16-bit stereo WAV file written as it goes: the header's sizes are put
// right when it is finished, and the file only takes its name then.
#pragma once

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <span>
#include <string>
#include <vector>

class WavWriter {
 public:
  // Starts OUT's stand-in beside it; check ok() before writing.
  WavWriter(std::filesystem::path out, uint32_t rate);
  ~WavWriter();
  WavWriter(const WavWriter&) = delete;
  WavWriter& operator=(const WavWriter&) = delete;

  bool ok() const { return error_.empty(); }
  const std::string& error() const { return error_; }

  // Appends interleaved stereo frames as 16-bit samples (rounded, held within
  // range) and gives back the 16-bit values written, for measuring.
  std::span<const int16_t> write(std::span<const float> stereo);

  // Puts the header right and renames the file into place. False, with the
  // reason in error(), when anything on the way failed; nothing is left then.
  bool finish();

 private:
  std::filesystem::path out_;
  std::filesystem::path partial_;
  std::FILE* file_ = nullptr;
  uint32_t rate_;
  uint64_t data_bytes_ = 0;
  std::vector<int16_t> scratch_;
  std::string error_;

  void fail(const std::string& why);
};
