// The five start-up durations and the report line --timing puts in the title.
#pragma once

#include <array>
#include <chrono>
#include <cstdint>
#include <string>

enum class StartupStage : uint8_t { Pictures, Sounds, Drawn, Window, FirstFrame };

// Every duration counts from the start mark, taken when the clock is made.
struct StartupClock {
  std::chrono::steady_clock::time_point start = std::chrono::steady_clock::now();
  std::array<std::chrono::nanoseconds, 5> marks{};

  void mark(StartupStage stage) {
    marks[size_t(stage)] = std::chrono::steady_clock::now() - start;
  }
};

struct SoundCount {
  uint32_t from_files = 0;  // decoded from a delivered .ogg file
  uint32_t entries = 0;     // entries of the sound bank
};

// "Gantrybell | pictures {} ms, sounds {} ms, drawn {} ms, window {} ms,
// first frame {} ms | {} fonts, {} of {} sounds from files"
std::string startup_report(const StartupClock& clock, uint32_t fonts, SoundCount sounds);
