// Standard error parked on /dev/null while SDL starts a driver. The libraries
// behind SDL's drivers print their own complaints there (ALSA with no sound
// card, libwayland with no session), but the game's standard error carries
// only its own few lines: a missing device means silence, a missing display
// our one line with SDL's error text. Shared by the window and the audio device.
#pragma once

#include <utility>

struct ParkedStderr {
  int saved = -1;  // a duplicate of the real standard error, -1 when parking failed
};

// Flushes and redirects standard error to /dev/null. Parks nothing when
// either cannot be opened.
ParkedStderr park_stderr();
// Flushes and puts the real standard error back.
void unpark_stderr(ParkedStderr& parked);

// Runs `work` with standard error parked, and gives back what it returns.
template <typename Work>
auto with_stderr_parked(Work&& work) {
  ParkedStderr parked = park_stderr();
  auto result = std::forward<Work>(work)();
  unpark_stderr(parked);
  return result;
}
