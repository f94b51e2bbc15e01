// Every clickable box of the game, shared by input (hit tests) and drawing.
#pragma once

#include <array>
#include <cstdint>
#include <optional>

#include "sim/types.h"

// Half-open box in canvas pixels: left <= x < right, top <= y < bottom.
struct HotRect {
  int32_t left = 0;
  int32_t top = 0;
  int32_t right = 0;
  int32_t bottom = 0;
};

constexpr bool contains(const HotRect& rect, float x, float y) {
  return float(rect.left) <= x && x < float(rect.right) && float(rect.top) <= y &&
         y < float(rect.bottom);
}

// Title menu lines and the credits sheet's Back button (Title phase).
constexpr HotRect TITLE_START_LINE{330, 222, 630, 256};
constexpr HotRect TITLE_CREDITS_LINE{330, 262, 630, 296};
constexpr HotRect TITLE_VOLUME_LINE{330, 302, 630, 336};
constexpr HotRect TITLE_FORGET_LINE{330, 342, 630, 376};
constexpr HotRect CREDITS_BACK_BUTTON{400, 470, 560, 510};

// The night card takes a click anywhere; the two cards below have one button each.
constexpr HotRect WHOLE_SCREEN{0, 0, 960, 540};
constexpr HotRect NIGHT_END_NEXT_BUTTON{400, 372, 560, 412};
constexpr HotRect ENDING_BUTTON{400, 476, 560, 516};

// Sabotage hotspot k stands for sabotage kind k; hotspot 1 (ShowWires) is the top one.
constexpr std::array<HotRect, SABOTAGE_COUNT> SABOTAGE_HOTSPOTS{{
    {856, 338, 952, 404},  // DropFalseBottom
    {856, 268, 952, 332},  // ShowWires
    {856, 410, 952, 470},  // WrongVolunteer
}};

// Shelf slot s sits at column s % 4 and row s / 4.
constexpr std::array<int32_t, 4> SHELF_COLUMN_LEFT{10, 82, 154, 226};
constexpr int32_t SHELF_SLOT_WIDTH = 66;
constexpr std::array<int32_t, 3> SHELF_ROW_TOP{272, 360, 448};
constexpr int32_t SHELF_SLOT_HEIGHT = 80;

constexpr HotRect shelf_slot_rect(uint8_t slot) {
  const int32_t left = SHELF_COLUMN_LEFT[slot % 4];
  const int32_t top = SHELF_ROW_TOP[(slot / 4) % 3];
  return {left, top, left + SHELF_SLOT_WIDTH, top + SHELF_SLOT_HEIGHT};
}

// By Station: Ropes, TrapdoorLeft, TrapdoorRight, Bellows, Cage, Trolley.
constexpr std::array<HotRect, STATION_COUNT> STATION_HOTSPOTS{{
    {306, 264, 380, 468},
    {390, 264, 510, 468},
    {630, 264, 730, 468},
    {520, 328, 620, 468},
    {740, 300, 844, 468},
    {306, 476, 746, 536},
}};

// The shelf slot under (x, y), whether or not it holds a prop.
std::optional<uint8_t> shelf_slot_at(float x, float y);

// The first station, in Station order, whose box holds (x, y).
std::optional<Station> station_at(float x, float y);
