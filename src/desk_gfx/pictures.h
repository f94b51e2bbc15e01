// The prepared pictures of the whole run: the delivered paintings cut, scaled and recoloured once.
#pragma once

#include <array>
#include <cstdint>
#include <filesystem>
#include <optional>

#include "main/delivery/delivery.h"
#include "render/canvas/canvas.h"
#include "sim/types.h"

// Held by the renderer state from start-up to exit and never changed after
// load_pictures. Every field is absent when its source was unusable; each
// scene then draws its own fallback.
struct PictureSet {
  std::optional<Picture> stage_backdrop;                  // 624 x 184
  std::array<std::optional<Picture>, 3> fennick_poses;   // upright, tilted, tall
  std::optional<Picture> fennick_shade;                   // the dim figure, height 136
  std::optional<Picture> fennick_head;                    // at the upright pose's scale
  std::optional<Picture> ghost;                           // 56 x 135
  std::optional<Picture> embers;                          // 300 x 250
  std::optional<Picture> smoke;                           // 220 x 270
  std::array<std::optional<Picture>, PROP_COUNT> prop_pictures;  // by prop kind, 48 x 48
};

enum FennickPose : uint8_t { FENNICK_UPRIGHT = 0, FENNICK_TILTED = 1, FENNICK_TALL = 2 };

// Pictures smaller than this on a side are not used (smoke checks its width only).
constexpr uint32_t PICTURE_MIN_SIDE = 64;

// The magician is drawn at height 136 in a 960-pixel frame; a source whose
// proportions would make a figure wider than the frame is not a painting of
// him, and would cost hundreds of megabytes to prepare, so it is not used.
constexpr uint32_t FENNICK_MAX_WIDTH = 960;

// A painting of up to 4096 x 4096 pixels always decodes (a few tenths of a
// second). A larger one may have at most 256 decoded pixels for each pixel
// prepared from it: a 64 x 1,000,000 strip inside the decoder's cap stalls the
// start-up for seconds to make one backdrop. Such a picture is refused before
// it is decoded.
constexpr uint64_t PICTURE_FREE_PIXELS = 4096ull * 4096;
constexpr uint64_t PICTURE_MAX_SHRINK = 256;

// A prop cell's colour this close to its background corners is cut out.
constexpr float ATLAS_KEY_DISTANCE = 60.0f;
constexpr uint32_t PROP_PICTURE_SIDE = 48;

// Loads and prepares every delivered picture, recording each lookup in the
// report. Called once at start-up (and by the self-test), after the fonts.
// Never fails and never throws: unusable sources leave their fields absent.
PictureSet load_pictures(DeliveryReport& report);

// Whether the game folder's "data" folder holds a font licence (a name ending
// "_OFL.txt"); the credits mention it. Any listing error means no.
bool find_licence_notice(const std::filesystem::path& game_folder);
