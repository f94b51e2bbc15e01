// The actions one frame of input produces, in the order the show must apply them.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

#include "sim/show.h"

// Fixed capacity so that reading input never allocates. One frame yields at most
// seven: a focus-loss release, four key actions (Start/Next and three sabotage
// digits) and two from the pointer (a release and DropHeld on a cancel, or DropHeld
// and a hold on an engaging station). The frame loop owns one and clears it each
// frame; input functions append to it.
struct ActionList {
  static constexpr std::size_t CAPACITY = 16;
  std::array<BotAction, CAPACITY> items{};
  uint8_t count = 0;

  void push(BotAction action) {
    if (count < CAPACITY) items[count++] = action;
  }
  void clear() { count = 0; }
  std::size_t size() const { return count; }
  bool empty() const { return count == 0; }
  const BotAction& operator[](std::size_t i) const { return items[i]; }
  const BotAction* begin() const { return items.data(); }
  const BotAction* end() const { return items.data() + count; }
};
