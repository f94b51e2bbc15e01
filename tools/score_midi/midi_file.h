// A parsed score written out as a Standard MIDI File for the synthesiser.
#pragma once

#include <cstdint>
#include <vector>

#include "tools/score_midi/score.h"

// A format 1 file: a tempo track, then one track per voice with its program,
// volume, pan and reverb set at the start. Every track ends `tail_seconds`
// after the last bar, so a renderer that stops at the end of the file still
// lets the last notes ring out.
std::vector<uint8_t> midi_file(const Score& score, double tail_seconds);
