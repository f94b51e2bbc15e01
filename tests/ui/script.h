// Scripted hands for the input tests: a show to read and frames fed to read_pointer.
#pragma once

#include <initializer_list>
#include <vector>

#include "sim/show.h"
#include "ui/pointer.h"

inline InputFrame up(float x, float y) {
  return {x, y, false, false, false};
}
inline InputFrame down(float x, float y) {
  return {x, y, true, false, false};
}

// A show parked in Rig with a shelf of props 0..11 but an empty slot 5, offering
// only DropFalseBottom, no steps and nothing in hand. read_pointer reads no more.
inline Show rig_show() {
  Show show = new_show(7, SaveData{});
  show.phase = Phase::Rig;
  for (uint8_t s = 0; s < SHELF_SLOTS; ++s) show.shelf[s] = s;
  show.shelf[5] = NONE_U8;
  show.sabotage_offered = {true, false, false};
  show.step_count = 0;
  show.holding = false;
  return show;
}

// Feeds frames in order and keeps every action they produced.
struct Script {
  const Show& show;
  std::vector<BotAction> actions;

  // Returns this frame's actions alone.
  std::vector<BotAction> frame(const InputFrame& input) {
    ActionList list;
    read_pointer(input, show, list);
    actions.insert(actions.end(), list.begin(), list.end());
    return {list.begin(), list.end()};
  }
  std::vector<BotAction> frames(std::initializer_list<InputFrame> inputs) {
    std::vector<BotAction> produced;
    for (const InputFrame& input : inputs) {
      const auto one = frame(input);
      produced.insert(produced.end(), one.begin(), one.end());
    }
    return produced;
  }
  // A press on the ropes at (343, 290) hauled down 4 px a frame for `frames` frames.
  std::vector<BotAction> haul_rope(int frames) {
    std::vector<BotAction> produced = this->frames({up(343, 290), down(343, 290)});
    for (int k = 1; k <= frames; ++k) {
      const auto one = frame(down(343, 290 + 4.0f * float(k)));
      produced.insert(produced.end(), one.begin(), one.end());
    }
    return produced;
  }
};

constexpr uint8_t ROPES = uint8_t(Station::Ropes);
