// The prop atlas's description m-props.json: whatever it says, only the three
// atlas props get pictures, each 48 x 48, and nothing is read outside the atlas.
#include "desk_gfx/pictures.h"
#include "fuzz_support.h"
#include "render/canvas/png.h"
#include "sim/content.h"

namespace fs = std::filesystem;

namespace {

// A 400 x 200 sheet of 4 x 2 cells, each a prop painted on its own ground.
Picture painted_sheet() {
  constexpr uint32_t W = 400, H = 200;
  Picture sheet{std::vector<uint8_t>(W * H * 4), W, H};
  for (uint32_t y = 0; y < H; ++y) {
    for (uint32_t x = 0; x < W; ++x) {
      // The sheet is split into 100-pixel cells numbered 0 to 7, row by row.
      const uint32_t cell = x / 100 + 4 * (y / 100);
      // Marks a disc of radius about 24.5 around each cell's centre. The unsigned difference wraps
      // for x % 100 < 50, but its square still comes out right: 40 gives 100.
      const bool prop = (x % 100 - 50) * (x % 100 - 50) + (y % 100 - 50) * (y % 100 - 50) < 600;
      uint8_t* p = &sheet.rgba[(size_t(y) * W + x) * 4];
      // The ground colour changes with the cell, so a picture cut from the wrong cell differs from
      // one cut from the right cell.
      p[0] = uint8_t(prop ? 200 : 30 * cell);
      p[1] = uint8_t(prop ? 40 + cell * 20 : 90);
      p[2] = uint8_t(prop ? 20 : 160 - cell * 10);
      p[3] = 255;
    }
  }
  return sheet;
}

const fs::path& game_folder() {
  // The lambda runs once per process and writes the atlas and a manifest naming m-props.json; only
  // that description changes between runs.
  static const fs::path folder = [] {
    const fs::path game = fuzz::scratch_folder() / "game";
    fuzz::write_file(game / "m-props.png", encode_png(painted_sheet()));
    fuzz::write_file(
        game / "desk-delivery.json",
        R"({"requests": [{"id": "m-props", "files": ["m-props.png", "m-props.json"]}]})");
    return game;
  }();
  return folder;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  // Each run replaces only the description, so the sheet and the manifest stay as the first call
  // wrote them.
  fuzz::write_file(game_folder() / "m-props.json", fuzz::as_text(data, size));
  DeliveryReport report = open_delivery(game_folder());
  const PictureSet set = load_pictures(report);
  for (size_t slot = 0; slot < set.prop_pictures.size(); ++slot) {
    const std::optional<Picture>& picture = set.prop_pictures[slot];
    if (!picture) continue;
    // A picture in any slot besides these three breaks the rule.
    FUZZ_CHECK(slot == prop_by_key("key") || slot == prop_by_key("milk") ||
               slot == prop_by_key("candle"));
    FUZZ_CHECK(picture->width == PROP_PICTURE_SIDE && picture->height == PROP_PICTURE_SIDE);
    FUZZ_CHECK(picture->rgba.size() == size_t(PROP_PICTURE_SIDE) * PROP_PICTURE_SIDE * 4);
  }
  return 0;
}

void fuzz::write_seeds(const fs::path& dir) {
  // Covers a whole-sheet rect, a rect with an extra element and a rect in the sheet's lower-right
  // quarter.
  write_file(dir / "sheet.json", R"({"meta": {"app": "x"}, "scales": [{"frames": {}}, {"frames": {
      "dark": {"rect": [0, 0, 400, 200]},
      "farm": {"rect": [0, 0, 400, 200, "x"]},
      "medieval": {"rect": [200, 100, 200, 100]}}}]})");
  write_file(dir / "scales-object.json",
             R"({"scales": {"1": {"frames": {"medieval": {"rect": [10, 20, 300, 180]}}}}})");
  // Covers a negative y, a very large x and a rect only 12 pixels tall.
  write_file(dir / "odd-rects.json", R"({"scales": [{}, {"frames": {
      "dark": {"rect": [10, -20, 30, 40]},
      "farm": {"rect": [99999999999999, 0, 400, 200]},
      "medieval": {"rect": [0, 0, 400, 12]}}}]})");
  write_file(dir / "pointer-escapes.json",
             R"({"scales": [{}, {"frames": {"dark": {"rect": [0, 0, 1e3, 2.5]}}}], "~1": 0})");
  write_file(dir / "broken.json", R"({"scales": [)");
}
