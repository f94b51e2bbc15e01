// The program's check of itself (--selftest): scripted weeks, text drawing,
// the delivered files, every text in its box, every phase drawn, captions and
// sounds, in a fixed order; one verdict line comes out of it.
#pragma once

#include <string>

struct SelfTestOutcome {
  bool passed;
  std::string message;  // the summary on a pass, the first failure's message otherwise
};

// Runs every check in order and stops at the first failure. Loads the game
// folder (from the environment, as start-up does), fonts, pictures and sounds;
// opens no window and plays nothing on a device. Headless and deterministic:
// the same program and files always give the same message.
SelfTestOutcome run_self_test();
