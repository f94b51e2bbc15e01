// Shared between the audio state and the cues; not for the rest of the game.
#pragma once

#include "sfx/audio.h"

// Stops the sound behind `handle`, if any, and forgets it.
void stop_and_forget(AudioState& audio, std::optional<SoundHandle>& handle, float fade_s);

// Starts the loop of every station whose loop is wanted and has no handle
// (a hold that began while the bank was loading).
void start_wanted_loops(AudioState& audio);
