// Loading the whole catalogue: delivered files decoded, the rest synthesised.
#include "sfx/bank.h"

namespace {

// One bank entry: the delivered file when it decodes, else the substitute
// (nothing for music and the crank).
std::optional<Sound> load_sound(DeliveryReport& report, const CatalogueEntry& entry) {
  // The name is set first, so the sound carries it whether it comes from the file or from the
  // substitute.
  Sound sound{.name = entry.name};
  const DeliveryEntry found =
      load_delivered(report, entry.name, ".ogg", [&](std::vector<uint8_t>& bytes) {
        std::string error;
        std::optional<DecodedAudio> decoded = decode_ogg(bytes, error);
        if (decoded) {
          // Brought to the engine's rate before the samples move into pcm, which the mixer reads
          // at that rate.
          to_engine_rate(*decoded);
          sound.channels = uint8_t(decoded->channels);
          sound.pcm = std::move(decoded->samples);
        }
        return error;
      });
  // Only an entry that load_delivered reports as loaded is marked from_file; a delivered file that
  // failed falls through to its substitute and stays out of the from-file counts.
  if (found.loaded) {
    sound.from_file = true;
    return sound;
  }
  sound.samples = synthesise(entry.substitute);
  // A None substitute synthesises nothing (music, the crank), so the bank slot stays empty and
  // find_sound gives null for it.
  if (sound.samples.empty()) return std::nullopt;
  return sound;
}

}  // namespace

std::optional<SoundBank> load_bank(DeliveryReport& report, const std::stop_token& stop) {
  SoundBank bank;
  for (size_t i = 0; i < BANK_SIZE; ++i) {
    // Checked before each entry, so a cancelled load stops within one entry and drops the partly
    // built bank.
    if (stop.stop_requested()) return std::nullopt;
    bank.sounds[i] = load_sound(report, SOUND_BANK_ENTRIES[i]);
  }
  return bank;
}

const Sound* find_sound(const SoundBank& bank, SoundId id) {
  const std::optional<size_t> index = bank_index(id);
  // Null both for an identifier with no bank index and for an entry that is empty.
  if (!index || !bank.sounds[*index]) return nullptr;
  return &*bank.sounds[*index];
}

namespace {

// Counts the filled slots among the first `first_n`; with `only_from_files` set, only those marked
// from_file.
uint32_t count_sounds(const SoundBank& bank, size_t first_n, bool only_from_files) {
  uint32_t count = 0;
  for (size_t i = 0; i < first_n; ++i)
    if (bank.sounds[i] && (!only_from_files || bank.sounds[i]->from_file)) ++count;
  return count;
}

}  // namespace

uint32_t catalogue_sounds_in_bank(const SoundBank& bank) {
  // The crank is the last of the BANK_SIZE entries, so counting CATALOGUE_SIZE of them leaves it
  // out: at most 41 of 42.
  return count_sounds(bank, CATALOGUE_SIZE, false);
}
uint32_t catalogue_sounds_from_files(const SoundBank& bank) {
  return count_sounds(bank, CATALOGUE_SIZE, true);
}
uint32_t bank_sounds_from_files(const SoundBank& bank) {
  // All BANK_SIZE entries, so a delivered crank counts here.
  return count_sounds(bank, BANK_SIZE, true);
}
