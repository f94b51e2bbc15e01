// The progress file: where it lives, reading and vetting it, writing a finished week, forgetting.
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>

#include "sim/save_data.h"

constexpr uint64_t SAVE_MAX_BYTES = 200'000;
constexpr const char* SAVE_FOLDER_NAME = "gantrybell";
constexpr const char* SAVE_FILE_NAME = "save.json";
constexpr const char* SAVE_TEMP_NAME = "save.tmp";

// Valid ranges of a version 1 record.
constexpr uint32_t SAVE_MAX_WEEKS = 1'000'000;
constexpr uint64_t SAVE_MAX_SCORE = 1'000'000'000'000;
constexpr uint32_t SAVE_MAX_LEGEND = 100;

// APPDATA (set and absolute) joined with "gantrybell". Where APPDATA is not set
// at all, $XDG_DATA_HOME or else $HOME/.local/share, each only when absolute.
// A set but relative or empty APPDATA means no save folder.
std::optional<std::filesystem::path> save_folder();

// The record in save.json, or the blank record on any doubt. Never throws.
SaveData load();

// Version 0 only as the blank record; version 1 within every range, known keys, no repeats.
bool validate(const SaveData& record);

// The exact text written to save.json: two-space indentation, no final line feed.
std::string save_text(const SaveData& record);

// Writes a finished week's record through save.tmp and one rename, so a failure
// leaves the previous save.json as it was. Refuses to replace a save written by
// a newer version with a record of no finished week. Never throws.
bool write_week(const SaveData& record);

// Deletes save.json and save.tmp; a file already absent counts as deleted.
bool forget();
