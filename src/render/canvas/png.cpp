// PNG through libpng's simplified API, from memory, to straight 8-bit RGBA.
#include "render/canvas/png.h"

#include <png.h>

#include <cstring>

// Checks the header's size before any pixel memory is taken, then decodes to packed 8-bit RGBA; on
// failure ok stays false, error holds libpng's message and the picture is empty.
PngResult decode_png(std::span<const uint8_t> bytes) {
  PngResult result;
  png_image image;
  // The simplified API expects a zeroed struct with only the version set before a read begins.
  std::memset(&image, 0, sizeof image);
  image.version = PNG_IMAGE_VERSION;
  if (!png_image_begin_read_from_memory(&image, bytes.data(), bytes.size())) {
    result.error = image.message;
    return result;
  }
  // The product is taken in 64 bits so two 32-bit sides cannot wrap: 60000 x 60000 is 3.6 billion,
  // far above the limit.
  if (uint64_t(image.width) * image.height > PNG_MAX_PIXELS) {
    // Begin already holds libpng state and finish is never reached here, so it is released
    // explicitly.
    png_image_free(&image);
    result.error = "picture of " + std::to_string(image.width) + " x " +
                   std::to_string(image.height) + " pixels is too large";
    return result;
  }
  image.format = PNG_FORMAT_RGBA;
  // Sixteen-bit samples with no gamma or sRGB chunk are sRGB values, as every
  // picture viewer shows them; libpng would otherwise take them for linear
  // light and brighten them. A file that states its own encoding keeps it.
  image.flags |= PNG_IMAGE_FLAG_16BIT_sRGB;
  result.picture.width = image.width;
  result.picture.height = image.height;
  // Four bytes per pixel with packed rows, matching the zero row stride passed below.
  result.picture.rgba.resize(PNG_IMAGE_SIZE(image));
  if (!png_image_finish_read(&image, nullptr, result.picture.rgba.data(), 0, nullptr)) {
    result.error = image.message;
    png_image_free(&image);
    result.picture = {};
    return result;
  }
  result.ok = true;
  return result;
}

std::optional<PngSize> png_size(std::span<const uint8_t> bytes) {
  png_image image;
  std::memset(&image, 0, sizeof image);
  image.version = PNG_IMAGE_VERSION;
  if (!png_image_begin_read_from_memory(&image, bytes.data(), bytes.size())) return std::nullopt;
  const PngSize size{image.width, image.height};
  png_image_free(&image);
  return size;
}

// Writes twice: the first call with no buffer only reports the size needed, the second fills it,
// and the resize keeps just the bytes written.
static std::vector<uint8_t> encode_rgba(const uint8_t* rgba, uint32_t width, uint32_t height) {
  png_image image;
  std::memset(&image, 0, sizeof image);
  image.version = PNG_IMAGE_VERSION;
  image.width = width;
  image.height = height;
  image.format = PNG_FORMAT_RGBA;
  png_alloc_size_t size = 0;
  if (!png_image_write_to_memory(&image, nullptr, &size, 0, rgba, 0, nullptr)) return {};
  std::vector<uint8_t> out(size);
  if (!png_image_write_to_memory(&image, out.data(), &size, 0, rgba, 0, nullptr)) return {};
  out.resize(size);
  return out;
}

std::vector<uint8_t> encode_png(const Picture& picture) {
  // Needs four bytes for each of width times height pixels, counted in 64 bits; a 10 x 10 picture
  // needs 400.
  if (uint64_t(picture.rgba.size()) / 4 < uint64_t(picture.width) * picture.height) return {};
  return encode_rgba(picture.rgba.data(), picture.width, picture.height);
}

std::vector<uint8_t> encode_png(const Canvas& canvas) {
  // Packs 0xRRGGBB pixels as R, G, B, 255; a pixel array shorter than width times height leaves
  // the remaining bytes zero.
  std::vector<uint8_t> rgba(size_t(canvas.width) * canvas.height * 4);
  for (size_t i = 0; i < canvas.pixels.size() && i * 4 < rgba.size(); ++i) {
    const uint32_t p = canvas.pixels[i];
    rgba[i * 4 + 0] = uint8_t(p >> 16);
    rgba[i * 4 + 1] = uint8_t(p >> 8);
    rgba[i * 4 + 2] = uint8_t(p);
    rgba[i * 4 + 3] = 255;
  }
  return encode_rgba(rgba.data(), canvas.width, canvas.height);
}
