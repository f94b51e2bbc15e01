// SplitMix64, the show's only source of chance.
#pragma once

#include <cstdint>

constexpr uint64_t SPLITMIX_INCREMENT = 0x9E3779B97F4A7C15ull;

// The mixed output of one generator state: the upper 32 bits of the finaliser.
constexpr uint32_t splitmix_output(uint64_t state) {
  uint64_t z = state;
  z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
  z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
  z = z ^ (z >> 31);
  return uint32_t(z >> 32);
}

// One draw: steps the stored state, then mixes it.
constexpr uint32_t splitmix_draw(uint64_t& state) {
  state += SPLITMIX_INCREMENT;
  return splitmix_output(state);
}

// The value the k-th next draw would give, without storing anything.
constexpr uint32_t splitmix_peek(uint64_t state, uint64_t k) {
  return splitmix_output(state + k * SPLITMIX_INCREMENT);
}
