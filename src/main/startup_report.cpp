// The start-up report line.
#include "main/startup_report.h"

namespace {

// Whole milliseconds, truncated: seconds times 1000 plus nanoseconds / 1e6.
std::string whole_ms(std::chrono::nanoseconds duration) {
  // duration_cast truncates toward zero, so 1.9 ms reads as "1" and anything under a millisecond
  // as "0".
  return std::to_string(std::chrono::duration_cast<std::chrono::milliseconds>(duration).count());
}

}  // namespace

std::string startup_report(const StartupClock& clock, uint32_t fonts, SoundCount sounds) {
  // The marks are indexed in StartupStage order: Pictures, Sounds, Drawn, Window, FirstFrame. A
  // stage never marked stays zero and reads "0 ms".
  const auto& m = clock.marks;
  return "Gantrybell | pictures " + whole_ms(m[0]) + " ms, sounds " + whole_ms(m[1]) +
         " ms, drawn " + whole_ms(m[2]) + " ms, window " + whole_ms(m[3]) + " ms, first frame " +
         whole_ms(m[4]) + " ms | " + std::to_string(fonts) + " fonts, " +
         std::to_string(sounds.from_files) + " of " + std::to_string(sounds.entries) +
         " sounds from files";
}
