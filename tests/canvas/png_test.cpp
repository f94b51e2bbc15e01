// Decoding 16-bit PNGs: samples are sRGB values unless the file says otherwise.
#include "render/canvas/png.h"

#include <gtest/gtest.h>
#include <png.h>

#include <cstdint>
#include <functional>
#include <vector>

namespace {

enum class ColourChunk { None, LinearGamma, Srgb };

void append_bytes(png_structp png, png_bytep data, size_t size) {
  auto* out = static_cast<std::vector<uint8_t>*>(png_get_io_ptr(png));
  out->insert(out->end(), data, data + size);
}

// A 16-bit greyscale PNG, width x height, whose sample at column x is
// sample(x) on every row, written with the chunk asked for and no other.
std::vector<uint8_t> grey16_png(uint32_t width, uint32_t height,
                                const std::function<uint16_t(uint32_t)>& sample,
                                ColourChunk chunk) {
  std::vector<uint8_t> out;
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  png_infop info = png_create_info_struct(png);
  if (setjmp(png_jmpbuf(png))) {
    png_destroy_write_struct(&png, &info);
    return {};
  }
  png_set_write_fn(png, &out, append_bytes, nullptr);
  png_set_IHDR(png, info, width, height, 16, PNG_COLOR_TYPE_GRAY, PNG_INTERLACE_NONE,
               PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
  if (chunk == ColourChunk::LinearGamma) png_set_gAMA_fixed(png, info, PNG_FP_1);
  if (chunk == ColourChunk::Srgb) png_set_sRGB(png, info, PNG_sRGB_INTENT_PERCEPTUAL);
  png_write_info(png, info);
  std::vector<uint8_t> row(size_t(width) * 2);
  for (uint32_t x = 0; x < width; ++x) {
    row[x * 2] = uint8_t(sample(x) >> 8);  // PNG samples are big-endian
    row[x * 2 + 1] = uint8_t(sample(x));
  }
  for (uint32_t y = 0; y < height; ++y) png_write_row(png, row.data());
  png_write_end(png, info);
  png_destroy_write_struct(&png, &info);
  return out;
}

uint8_t red_at(const Picture& picture, uint32_t x, uint32_t y) {
  return picture.rgba[(size_t(y) * picture.width + x) * 4];
}

}  // namespace

TEST(Png16Bit, GreyIsReadAsSrgbUnlessTheFileSaysOtherwise) {
  struct Case {
    const char* label;
    ColourChunk chunk;
    uint8_t expected;
  };
  // 0x8080 is exactly 128 / 255; taken for linear light it comes out 186.
  const Case cases[] = {{"no colour chunk", ColourChunk::None, 128},
                        {"sRGB chunk", ColourChunk::Srgb, 128},
                        {"linear gamma chunk", ColourChunk::LinearGamma, 186}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    const PngResult decoded = decode_png(grey16_png(
        64, 64, [](uint32_t) { return uint16_t(0x8080); }, c.chunk));
    ASSERT_TRUE(decoded.ok) << decoded.error;
    ASSERT_EQ(decoded.picture.width, 64u);
    for (uint32_t y : {0u, 63u}) {
      for (uint32_t x : {0u, 31u, 63u}) {
        const uint8_t* p = &decoded.picture.rgba[(size_t(y) * 64 + x) * 4];
        EXPECT_EQ(p[0], c.expected) << x << "," << y;
        EXPECT_EQ(p[0], p[1]);
        EXPECT_EQ(p[0], p[2]);
        EXPECT_EQ(p[3], 255);
      }
    }
  }
}

TEST(Png16Bit, GradientKeepsEveryStep) {
  // Sample v * 257 is exactly v / 255 in 16 bits: each column must come back as v.
  const PngResult decoded = decode_png(grey16_png(
      256, 2, [](uint32_t x) { return uint16_t(x * 257); }, ColourChunk::None));
  ASSERT_TRUE(decoded.ok) << decoded.error;
  for (uint32_t x = 0; x < 256; ++x) {
    ASSERT_EQ(red_at(decoded.picture, x, 0), x) << x;
    ASSERT_EQ(red_at(decoded.picture, x, 1), x) << x;
  }
}
