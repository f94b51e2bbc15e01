// The program's one PNG decoder (and the encoder the frame gallery uses).
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "render/canvas/canvas.h"

// Pictures larger than this many pixels are refused before any memory is
// taken for them: a header can claim 60000 x 60000 in a few bytes.
constexpr uint64_t PNG_MAX_PIXELS = 64ull * 1024 * 1024;

struct PngResult {
  bool ok = false;
  Picture picture;    // 8-bit RGBA when ok
  std::string error;  // the decoder's message when not ok
};

PngResult decode_png(std::span<const uint8_t> bytes);

struct PngSize {
  uint32_t width = 0;
  uint32_t height = 0;
};

// The size a PNG's header claims, read without decoding the picture; nothing
// when the header cannot be read.
std::optional<PngSize> png_size(std::span<const uint8_t> bytes);

// RGBA bytes of the canvas's pixels (alpha 255), encoded as PNG. Empty on failure.
std::vector<uint8_t> encode_png(const Canvas& canvas);

// A picture with its own alpha, encoded as an RGBA PNG (for tools and test
// fixtures such as font atlases). Empty on failure or when the bytes are short.
std::vector<uint8_t> encode_png(const Picture& picture);
