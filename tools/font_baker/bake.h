// Baking one delivered face: a font file rendered at one pixel size into a
// coverage-mask atlas and its "desk.font/1" description.
#pragma once

#include <ft2build.h>

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>
#include FT_FREETYPE_H

#include "render/canvas/canvas.h"
#include "text/font.h"

// How every glyph is loaded and rendered: light hinting snaps stems to the
// pixel grid vertically only, so the period faces keep their widths.
constexpr FT_Int32 BAKE_LOAD_FLAGS = FT_LOAD_RENDER | FT_LOAD_TARGET_LIGHT;

// Pixel sizes outside this range are refused (the atlas would be empty or
// larger than the game's picture decoder accepts).
constexpr int32_t BAKE_MIN_PIXELS = 4;
constexpr int32_t BAKE_MAX_PIXELS = 256;

struct BakedFont {
  Picture atlas;            // white RGBA, the glyph coverage in alpha
  std::string description;  // the JSON text of the description
};

struct BakeResult {
  std::optional<BakedFont> baked;
  std::string error;  // why nothing was baked
};

// The 191 codes every face holds, in the order of its description: 32 to 126,
// then 160 to 255.
std::vector<uint32_t> game_codes();

// The face named as on the command line ("Bill", "BillSmall", "BillLarge", "Text").
std::optional<Face> face_by_name(std::string_view name);

// Renders the 191 glyphs of the game's character set (32..126, 160..255) from
// `font_file` at `pixel_size`. Refuses a missing or unreadable file, a font
// without a Unicode character map, a font lacking any of the glyphs, and a
// size it cannot set. The result has passed the game's own font validation.
BakeResult bake_font(const std::filesystem::path& font_file, int32_t pixel_size);

// Writes "<base>.png" and "<base>.json" into `folder` for `face`, each through
// a temporary file renamed into place. Returns the error text, empty on success.
std::string write_baked(const BakedFont& baked, const std::filesystem::path& folder, Face face);
