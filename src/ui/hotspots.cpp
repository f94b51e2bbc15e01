// Hit tests over the hotspot tables.
#include "ui/hotspots.h"

std::optional<uint8_t> shelf_slot_at(float x, float y) {
  for (uint8_t slot = 0; slot < SHELF_SLOTS; ++slot) {
    if (contains(shelf_slot_rect(slot), x, y)) return slot;
  }
  return std::nullopt;
}

std::optional<Station> station_at(float x, float y) {
  for (uint8_t s = 0; s < STATION_COUNT; ++s) {
    // Boxes are half-open, so a point on a box's right or bottom edge misses it; the first match
    // in Station order wins.
    if (contains(STATION_HOTSPOTS[s], x, y)) return Station(s);
  }
  return std::nullopt;
}
