// The start-up sequence: answers --selftest and a refused --rehearse, prepares
// the show and everything it is drawn with, then runs the frame loop.
#pragma once

#include <span>
#include <string>

// Returns the process exit code: 0 after a normal quit or a passed self-test,
// 1 after a failed self-test or a window that would not open, 2 for a refused
// rehearsal or a bad --scale.
int run_entry(std::span<const std::string> args);
