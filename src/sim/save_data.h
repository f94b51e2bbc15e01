// The progress record carried from week to week; the save module reads and writes it.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

struct SaveData {
  uint32_t version = 0;       // 0 for the blank record, 1 once a week has finished
  uint32_t weeks_played = 0;  // finished weeks, at most 1,000,000
  int64_t best_score = 0;     // best takings of a week
  uint32_t best_legend = 0;   // best legend reached, 0..100
  std::vector<std::string> unlocked_props;  // prop keys, table order of first unlock
  std::vector<std::string> endings_seen;    // ending keys

  bool operator==(const SaveData&) const = default;
};
