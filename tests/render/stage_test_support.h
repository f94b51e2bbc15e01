// A stage drawn layer by layer over a marked canvas, and small solid pictures
// standing in for a delivery.
#pragma once

#include <algorithm>
#include <array>
#include <cstdint>

#include "desk_gfx/pictures.h"
#include "render/canvas/canvas.h"
#include "render/event_memory.h"
#include "render/stage/stage_parts.h"
#include "sim/show.h"
#include "ui/gesture_state.h"

constexpr uint32_t MARKER = 0x102030;  // painted first: shows wherever nothing was drawn

inline Picture solid_picture(uint32_t width, uint32_t height, uint32_t rgb, uint8_t alpha = 255) {
  Picture picture{{}, width, height};
  picture.rgba.reserve(size_t(width) * height * 4);
  for (size_t i = 0; i < size_t(width) * height; ++i) {
    picture.rgba.insert(picture.rgba.end(),
                        {uint8_t(rgb >> 16), uint8_t(rgb >> 8), uint8_t(rgb), alpha});
  }
  return picture;
}

struct StageFixture {
  PictureSet pictures;
  EventMemory memory = new_event_memory();
  Show show = new_show(7, SaveData{});
  GestureState gesture;
  Canvas canvas = make_canvas();

  StageFixture() {
    memory.bill_changed_at = NEVER;  // he is not talking unless a test says so
    show.stage_text.clear();         // no bill board over the scenery
  }

  void clear() { fill_rect(canvas, 0, 0, 960, 540, MARKER); }
  // Nothing was drawn since the last clear().
  bool untouched() const {
    return std::all_of(canvas.pixels.begin(), canvas.pixels.end(),
                       [](uint32_t p) { return p == MARKER; });
  }

  // A frame at `now` with the given amounts, for calling one layer.
  StageFrame frame(uint64_t now, std::array<float, STATION_COUNT> amount = {}) {
    memory.now_ms = now;
    StageFrame f{pictures, memory, show};
    f.amount = amount;
    return f;
  }

  uint32_t at(int32_t x, int32_t y) const { return canvas.pixels[size_t(y) * 960 + size_t(x)]; }
};

inline std::array<float, STATION_COUNT> only(Station station, float amount) {
  std::array<float, STATION_COUNT> amounts{};
  amounts[size_t(station)] = amount;
  return amounts;
}
