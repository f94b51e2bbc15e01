// The bank: the whole catalogue in memory, built by the loading thread and
// handed to the frame loop once.
#pragma once

#include <array>
#include <optional>
#include <stop_token>

#include "main/delivery/delivery.h"
#include "sfx/sound.h"

// The decoded catalogue in bank order (SOUND_BANK_ENTRIES); an absent sound
// is music or the crank that was not delivered.
struct SoundBank {
  std::array<std::optional<Sound>, BANK_SIZE> sounds;
};

// Looks up every bank entry through `report` in order, decoding delivered
// files and synthesising the rest; each failure is a problem line in the
// report. Gives up (nothing) once `stop` is requested.
std::optional<SoundBank> load_bank(DeliveryReport& report, const std::stop_token& stop = {});

// The sound an identifier names, or null when it names none or it is absent.
const Sound* find_sound(const SoundBank& bank, SoundId id);

// How many of the 41 catalogue sounds (the crank not counted) are in the bank,
// and how many of those came from delivered files.
uint32_t catalogue_sounds_in_bank(const SoundBank& bank);
uint32_t catalogue_sounds_from_files(const SoundBank& bank);

// How many bank entries, the crank included, came from delivered files. A
// file named in the manifest that failed to decode plays its substitute and
// is not counted: the title would otherwise report a broken delivery as sound.
uint32_t bank_sounds_from_files(const SoundBank& bank);
