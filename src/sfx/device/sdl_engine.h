// The engine the program plays through: the game's mixer fed to SDL's
// default audio output device.
#pragma once

#include <memory>

#include "sfx/engine.h"

// Opens the default output device (float stereo at 44,100 Hz) and starts it.
// Null when there is no device; the game then plays on in silence.
std::unique_ptr<AudioEngine> open_sdl_engine();
