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

// A delivered picture decoded and recorded in the report, when it passes its
// rule. `prepared_pixels` is how many pixels the pictures made from it hold,
// which bounds how large it may be (PICTURE_MAX_SHRINK).
std::optional<Picture> load_accepted_picture(DeliveryReport& report, std::string_view name,
                                             PictureRule rule, uint64_t prepared_pixels);

// factor * size, truncated: how every cut is placed relative to its source.
uint32_t scaled(float factor, uint32_t size);

void prepare_fennick(DeliveryReport& report, PictureSet& set);
void prepare_prop_atlas(DeliveryReport& report,
                        std::array<std::optional<Picture>, PROP_COUNT>& prop_pictures);
