// Pieces of the save module shared between its reading and writing halves.
#pragma once

#include <filesystem>
#include <optional>
#include <string>

#include "sim/save_data.h"

// The file's text when it is a regular file of at most SAVE_MAX_BYTES.
std::optional<std::string> read_save_text(const std::filesystem::path& path);

// The six fields as written, without range checks; nothing on any parse or type error.
std::optional<SaveData> parse_save(const std::string& text);

// What load() makes of the text of save.json: the vetted record, or the blank one.
SaveData record_from_text(const std::string& text);

// Whether the text is a save of a newer version: a JSON object whose "version"
// is an integer above 1 (written without fraction or exponent).
bool newer_version_text(const std::string& text);
