// Shared between the picture loaders of this module; not for other modules.
#pragma once

#include <array>
#include <optional>
#include <string_view>

#include "desk_gfx/pictures.h"

enum class PictureRule : uint8_t {
  Standard,   // not a placeholder, at least 64 x 64
  WidthOnly,  // the smoke: any delivery state, any height, width at least 64
};

// How many pixels the pictures prepared from a source of width x height hold.
using PreparedPixels = uint64_t (*)(uint32_t width, uint32_t height);

// For a source whose prepared pictures have one size whatever its own.
template <uint64_t N>
uint64_t fixed_pixels(uint32_t, uint32_t) {
  return N;
}

// A delivered picture decoded and recorded in the report, when it passes its
// rule. `prepared_pixels`, asked with the size the header claims, bounds how
// large it may be (PICTURE_MAX_SHRINK).
std::optional<Picture> load_accepted_picture(DeliveryReport& report, std::string_view name,
                                             PictureRule rule, PreparedPixels prepared_pixels);

// factor * size, truncated: how every cut is placed relative to its source.
uint32_t scaled(float factor, uint32_t size);

void prepare_fennick(DeliveryReport& report, PictureSet& set);
void prepare_prop_atlas(DeliveryReport& report,
                        std::array<std::optional<Picture>, PROP_COUNT>& prop_pictures);
