// Prop pictures cut from the painted atlas "m-props" as its description m-props.json places them.
#include <algorithm>

#include <nlohmann/json.hpp>

#include "desk_gfx/picture_ops.h"
#include "desk_gfx/pictures_internal.h"
#include "sim/content.h"

using nlohmann::json;

namespace {

// Each atlas frame is a sheet of 4 x 2 equal cells; three cells are props.
struct AtlasCell {
  const char* prop_key;
  const char* frame;
  uint32_t column;
  uint32_t row;
};
constexpr std::array<AtlasCell, 3> ATLAS_CELLS = {{
    {"key", "dark", 0, 0},
    {"milk", "farm", 0, 1},
    {"candle", "medieval", 2, 1},
}};

// The non-negative integers of "rect", in order, when there are exactly four.
std::optional<std::array<uint64_t, 4>> frame_rect(const json& frames, const char* name) {
  const auto frame = frames.find(name);
  if (frame == frames.end() || !frame->is_object()) return std::nullopt;
  const auto rect = frame->find("rect");
  if (rect == frame->end() || !rect->is_array()) return std::nullopt;
  std::array<uint64_t, 4> values{};
  size_t count = 0;
  for (const json& element : *rect) {
    uint64_t value = 0;
    if (element.is_number_unsigned()) {
      value = element.get<uint64_t>();
    } else if (element.is_number_integer() && element.get<int64_t>() >= 0) {
      value = uint64_t(element.get<int64_t>());
    } else {
      continue;
    }
    if (count == values.size()) return std::nullopt;
    // Past 32 bits every cut lands outside any decodable picture, as it would unclamped.
    values[count++] = std::min<uint64_t>(value, UINT32_MAX);
  }
  if (count != values.size()) return std::nullopt;
  return values;
}

uint32_t clamp_u32(int64_t value) { return uint32_t(std::clamp<int64_t>(value, 0, UINT32_MAX)); }

std::optional<Picture> prop_from_cell(const Picture& atlas, const std::array<uint64_t, 4>& rect,
                                      const AtlasCell& cell) {
  const auto [x, y, w, h] = rect;
  const int64_t cell_w = int64_t(w / 4), cell_h = int64_t(h / 2), margin = int64_t(w / 20);
  const int64_t width = cell_w - 2 * margin, height = cell_h - 2 * margin;
  if (width < 3 || height < 3) return std::nullopt;
  Picture prop = crop(atlas, clamp_u32(int64_t(x) + margin + cell_w * cell.column),
                      clamp_u32(int64_t(y) + margin + cell_h * cell.row), uint32_t(width),
                      uint32_t(height));
  // Too small to sample the background at its corners.
  if (prop.width < 3 || prop.height < 3) return std::nullopt;
  key_out_background(prop, ATLAS_KEY_DISTANCE);
  recolour(prop, 0.95f, 0.85f, {1.0f, 1.0f, 1.0f});
  return resample(prop, PROP_PICTURE_SIDE, PROP_PICTURE_SIDE);
}

// The frames object at "/scales/1/frames" ("scales" an array or an object), or nothing.
const json* find_frames(const json& description) {
  static const json::json_pointer pointer("/scales/1/frames");
  try {
    if (!description.contains(pointer)) return nullptr;
    const json& frames = description.at(pointer);
    return frames.is_object() ? &frames : nullptr;
  } catch (const json::exception&) {
    return nullptr;  // a token that cannot index what it meets
  }
}

}  // namespace

void prepare_prop_atlas(DeliveryReport& report,
                        std::array<std::optional<Picture>, PROP_COUNT>& prop_pictures) {
  constexpr uint64_t PREPARED = ATLAS_CELLS.size() * PROP_PICTURE_SIDE * PROP_PICTURE_SIDE;
  const auto atlas =
      load_accepted_picture(report, "m-props", PictureRule::Standard, fixed_pixels<PREPARED>);
  if (!atlas) return;
  const auto description = read_delivered_json(report, "m-props", ".json");
  if (!description) return;
  const json* frames = find_frames(*description);
  if (!frames) return;
  for (const AtlasCell& cell : ATLAS_CELLS) {
    const uint8_t slot = prop_by_key(cell.prop_key);
    if (slot >= prop_pictures.size()) continue;
    const auto rect = frame_rect(*frames, cell.frame);
    if (!rect) continue;
    prop_pictures[slot] = prop_from_cell(*atlas, *rect, cell);
  }
}
