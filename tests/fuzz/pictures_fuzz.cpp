// The PNG decoder and picture preparation: whatever is delivered, every prepared
// picture has the size it is specified to have, or is absent for a stated reason.
//
// Input: a PNG file, delivered as every picture; or, when it does not start
// with the PNG signature, a recipe for a picture the program encodes itself:
// width and height as 16-bit little-endian numbers, which picture it is
// delivered as, then bytes tiled over the pixels. Recipes reach the preparation
// with sizes and colours a mutated PNG rarely survives to carry, one picture a
// run to keep runs quick.
#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>

#include "desk_gfx/pictures.h"
#include "fuzz_support.h"
#include "render/canvas/png.h"
#include "sim/content.h"

namespace fs = std::filesystem;

namespace {

constexpr uint8_t PNG_SIGNATURE[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
constexpr uint64_t RECIPE_MAX_PIXELS = 256 * 1024;  // keeps a run under a second with sanitizers

enum Name : uint8_t { STAGE, FENNICK, GHOST, EMBERS, SMOKE, PROPS, NAME_COUNT };
const char* const PICTURE_NAMES[NAME_COUNT] = {"m-stage",  "m-fennick", "m-ghost",
                                               "m-embers", "m-smoke",   "m-props"};
using Delivered = std::array<bool, NAME_COUNT>;

constexpr size_t RECIPE_HEADER = 5;

std::vector<uint8_t> png_from_recipe(const uint8_t* data, size_t size) {
  if (size < RECIPE_HEADER) return {};
  uint32_t width = uint32_t(data[0] | data[1] << 8), height = uint32_t(data[2] | data[3] << 8);
  if (uint64_t(width) * height > RECIPE_MAX_PIXELS) height = uint32_t(RECIPE_MAX_PIXELS / width);
  Picture picture{std::vector<uint8_t>(size_t(width) * height * 4, 0), width, height};
  const size_t tile = size - RECIPE_HEADER;
  if (tile > 0) {
    for (size_t i = 0; i < picture.rgba.size(); ++i) {
      picture.rgba[i] = data[RECIPE_HEADER + i % tile];
    }
  }
  return encode_png(picture);
}

// The delivery: the picture under the delivered names, and an atlas
// description whose three frames each cover the whole picture.
void deliver(const fs::path& folder, const std::vector<uint8_t>& png, const PngSize& size,
             const Delivered& delivered) {
  fuzz::write_file(folder / "p.png", png);
  const std::string rect =
      "{\"rect\": [0, 0, " + std::to_string(size.width) + ", " + std::to_string(size.height) + "]}";
  fuzz::write_file(folder / "m-props.json", "{\"scales\": [{}, {\"frames\": {\"dark\": " + rect +
                                                ", \"farm\": " + rect + ", \"medieval\": " + rect +
                                                "}}]}");
  std::string requests;
  for (size_t i = 0; i < NAME_COUNT; ++i) {
    if (!delivered[i]) continue;
    requests += std::string(requests.empty() ? "" : ",") + "{\"id\": \"" + PICTURE_NAMES[i] +
                "\", \"files\": [\"p.png\", \"m-props.json\"]}";
  }
  fuzz::write_file(folder / "desk-delivery.json", "{\"requests\": [" + requests + "]}");
}

uint32_t scaled(float factor, uint32_t size) {
  return uint32_t(std::trunc(factor * float(size)));
}

struct Size {
  uint32_t w = 0, h = 0;
  bool operator==(const Size&) const = default;
};

Size size_of(const std::optional<Picture>& picture) {
  if (!picture) return {};
  FUZZ_CHECK(picture->rgba.size() == size_t(picture->width) * picture->height * 4);
  return {picture->width, picture->height};
}

uint32_t at_height(uint32_t width, uint32_t height, uint32_t base) {
  return uint32_t(std::max<uint64_t>(1, uint64_t(width) * height / std::max<uint32_t>(base, 1)));
}

// The magician's five pictures from a W x H painting, or nothing when his
// figure would be wider than the frame.
void check_fennick(const PictureSet& set, bool accepted, uint32_t W, uint32_t H) {
  const float s = float(W) / 720.0f;
  const uint32_t x0 = std::min(scaled(s, 200), W), y0 = std::min(scaled(s, 30), H);
  const uint32_t wb = std::min(W - x0, scaled(s, 270)), hb = std::min(H - y0, scaled(s, 680));
  const uint32_t w136 = at_height(wb, 136, hb), w149 = at_height(wb, 149, hb);
  const bool made = accepted && w136 <= 960 && w149 <= 960;
  const Size figure = made ? Size{w136, 136} : Size{};
  FUZZ_CHECK(size_of(set.fennick_poses[FENNICK_UPRIGHT]) == figure);
  FUZZ_CHECK(size_of(set.fennick_poses[FENNICK_TILTED]) == figure);
  FUZZ_CHECK(size_of(set.fennick_shade) == figure);
  FUZZ_CHECK(size_of(set.fennick_poses[FENNICK_TALL]) == (made ? Size{w149, 149} : Size{}));
  const uint32_t hx = std::min(scaled(s, 95), wb);
  const uint32_t head_w = std::min(wb - hx, scaled(s, 110)), head_h = std::min(hb, scaled(s, 64));
  FUZZ_CHECK(size_of(set.fennick_head) ==
             (made ? Size{at_height(head_w, 136, hb), at_height(head_h, 136, hb)} : Size{}));
}

void check_props(const PictureSet& set, bool accepted, uint32_t W, uint32_t H) {
  const int64_t margin = W / 20;
  const bool cells =
      accepted && int64_t(W / 4) - 2 * margin >= 3 && int64_t(H / 2) - 2 * margin >= 3;
  for (size_t slot = 0; slot < set.prop_pictures.size(); ++slot) {
    const bool atlas_slot =
        slot == prop_by_key("key") || slot == prop_by_key("milk") || slot == prop_by_key("candle");
    FUZZ_CHECK(size_of(set.prop_pictures[slot]) == (atlas_slot && cells ? Size{48, 48} : Size{}));
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const bool is_png = size >= 8 && std::memcmp(data, PNG_SIGNATURE, 8) == 0;
  const std::vector<uint8_t> png =
      is_png ? std::vector<uint8_t>(data, data + size) : png_from_recipe(data, size);
  Delivered delivered{};
  if (is_png) {
    delivered.fill(true);
  } else if (size >= RECIPE_HEADER) {
    delivered[data[4] % NAME_COUNT] = true;
  }

  const PngResult decoded = decode_png(png);
  const std::optional<PngSize> header = png_size(png);
  if (!decoded.ok) {
    FUZZ_CHECK(!decoded.error.empty() && decoded.picture.rgba.empty());
    if (!header) return 0;
  } else {
    const uint32_t W = decoded.picture.width, H = decoded.picture.height;
    FUZZ_CHECK(header && header->width == W && header->height == H);
    FUZZ_CHECK(uint64_t(W) * H <= PNG_MAX_PIXELS);
    FUZZ_CHECK(decoded.picture.rgba.size() == size_t(W) * H * 4);
  }
  // Past this, only a refusal by size could explain a missing picture.
  if (uint64_t(header->width) * header->height > PICTURE_FREE_PIXELS) return 0;

  const fs::path folder = fuzz::scratch_folder() / "game";
  deliver(folder, png, *header, delivered);
  DeliveryReport report = open_delivery(folder);
  const PictureSet set = load_pictures(report);

  const uint32_t W = decoded.picture.width, H = decoded.picture.height;
  const bool standard = decoded.ok && W >= PICTURE_MIN_SIDE && H >= PICTURE_MIN_SIDE;
  const auto expect = [&](Name name, bool accepted, Size size) {
    return delivered[name] && accepted ? size : Size{};
  };
  FUZZ_CHECK(size_of(set.stage_backdrop) == expect(STAGE, standard, {624, 184}));
  FUZZ_CHECK(size_of(set.ghost) == expect(GHOST, standard, {56, 135}));
  FUZZ_CHECK(size_of(set.embers) == expect(EMBERS, standard, {300, 250}));
  FUZZ_CHECK(size_of(set.smoke) == expect(SMOKE, decoded.ok && W >= PICTURE_MIN_SIDE, {220, 270}));
  check_fennick(set, delivered[FENNICK] && standard, W, H);
  check_props(set, delivered[PROPS] && standard, W, H);
  return 0;
}

void fuzz::write_seeds(const fs::path& dir) {
  // Recipes: sizes at the edges of the rules for every picture, a painting of
  // the magician's designed width, and one whose figure would be wider than the frame.
  const struct {
    const char* name;
    uint16_t width, height;
  } recipes[] = {{"64x64", 64, 64},     {"63x500", 63, 500},   {"64x10", 64, 10},
                 {"720x300", 720, 300}, {"2048x64", 2048, 64}, {"100x2000", 100, 2000},
                 {"4000x64", 4000, 64}};
  for (const auto& r : recipes) {
    for (uint8_t name = 0; name < NAME_COUNT; ++name) {
      const uint8_t recipe[] = {uint8_t(r.width),
                                uint8_t(r.width >> 8),
                                uint8_t(r.height),
                                uint8_t(r.height >> 8),
                                name,
                                200,
                                120,
                                40,
                                255,
                                30,
                                60,
                                90,
                                0,
                                250,
                                250,
                                250,
                                128};
      write_file(dir / (std::string("recipe-") + r.name + "-" + PICTURE_NAMES[name]),
                 std::string_view(reinterpret_cast<const char*>(recipe), sizeof recipe));
    }
  }
  // Real PNGs, as the fuzzer's starting point for the decoder itself.
  Picture gradient{std::vector<uint8_t>(96 * 80 * 4), 96, 80};
  for (size_t i = 0; i < gradient.rgba.size(); ++i)
    gradient.rgba[i] = uint8_t(i / 4 % 96 * 2 + i % 4 * 40);
  write_file(dir / "gradient.png", encode_png(gradient));
  write_file(dir / "tiny.png", encode_png(Picture{std::vector<uint8_t>(4 * 4 * 4, 255), 4, 4}));
}
