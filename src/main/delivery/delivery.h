// The game folder, the manifest of delivered files, and the report of every asset lookup.
#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

// One asset looked up during a loading pass.
struct DeliveryEntry {
  std::string name;                 // asset name, e.g. "m-stage"
  std::string state;                // the manifest's word for the file, "final", or "missing"
  std::optional<std::string> path;  // relative path found, as the manifest wrote it
  bool loaded = false;              // found, read and decoded
};

// Built once per loading pass (start-up or a self-test run) and filled in by
// every loader; the self-test reads it, the window never shows it.
struct DeliveryReport {
  std::filesystem::path game_folder;        // empty means the current folder
  std::optional<nlohmann::json> manifest;   // none when unreadable or not JSON
  std::vector<std::string> problems;        // one line per problem, in the order met
  std::vector<DeliveryEntry> entries;       // one per lookup, in lookup order
  uint32_t delivered_count = 0;             // entries with loaded set
};

constexpr std::string_view MANIFEST_NAME = "desk-delivery.json";

// Manifests and delivered files larger than these are refused unread: a
// stray multi-gigabyte file must not be pulled into memory at start-up.
constexpr uint64_t MANIFEST_MAX_BYTES = 16ull * 1024 * 1024;
constexpr uint64_t DELIVERED_FILE_MAX_BYTES = 256ull * 1024 * 1024;

// --- the game folder ---------------------------------------------------

// ORLOP_GAME_ROOT as the environment has it (verbatim, even empty), or nothing when unset.
std::optional<std::string> game_root_variable();

// ORLOP_GAME_ROOT when set (verbatim, even relative or empty), else the folder
// holding the program file, else the empty path (the current folder).
std::filesystem::path resolve_game_folder(const std::optional<std::string>& orlop_game_root);

// The same rule with the program's path given (nothing when it is unknown).
std::filesystem::path resolve_game_folder(const std::optional<std::string>& orlop_game_root,
                                          const std::optional<std::filesystem::path>& program);

// The program file's own path from the operating system, or nothing.
std::optional<std::filesystem::path> program_path();

constexpr std::string_view SELF_TEST_FOLDER_CURRENT =
    "files from the current folder (none next to the program)";
constexpr std::string_view SELF_TEST_FOLDER_PROGRAM = "files next to the program";

struct SelfTestFolder {
  std::filesystem::path folder;
  std::string_view label;  // one of the two SELF_TEST_FOLDER_ texts
};

// The self-test falls back to the current folder when only it holds a manifest,
// so the test can be run from a checkout with the delivery built beside it.
SelfTestFolder resolve_self_test_folder(const std::filesystem::path& game_folder);
SelfTestFolder resolve_self_test_folder(const std::filesystem::path& game_folder,
                                        const std::filesystem::path& current_folder);

// --- the manifest and lookups --------------------------------------------

// Reads the manifest of `game_folder`. Never throws: a missing, oversized or
// non-UTF-8 manifest is silently none; text that is not JSON adds one problem.
DeliveryReport open_delivery(const std::filesystem::path& game_folder);

// The relative path delivered for `name` with `extension` (dot included), or
// nothing. A name holding "/" is its own relative path and skips the manifest.
std::optional<std::string> find_file(const DeliveryReport& report, std::string_view name,
                                     std::string_view extension);

// `relative` joined onto the game folder, or nothing after adding the problem
// "{relative}: path must stay inside the game folder" to the report.
std::optional<std::filesystem::path> inside_folder(DeliveryReport& report,
                                                   std::string_view relative);

// Appends the entry for one lookup and counts it when loaded.
void record(DeliveryReport& report, std::string_view name,
            const std::optional<std::string>& path, bool loaded);

// "{name}: {text}", the form of every per-asset problem line.
void add_problem(DeliveryReport& report, std::string_view name, std::string_view text);

// --- the loader pattern ---------------------------------------------------

// Turns the bytes of a delivered file into the loader's value. Returns the
// empty string on success, else the decoder's error message.
using DeliveredDecoder = std::function<std::string(std::vector<uint8_t>& bytes)>;

// The whole lookup for one asset: find_file, inside_folder, read, decode, record.
// Each failing step adds its problem line; the returned entry (also appended to
// the report) says whether the asset loaded and in which delivery state.
DeliveryEntry load_delivered(DeliveryReport& report, std::string_view name,
                             std::string_view extension, const DeliveredDecoder& decode);

// The bytes of a delivered file, through load_delivered with no decoding.
std::optional<std::vector<uint8_t>> read_delivered(DeliveryReport& report, std::string_view name,
                                                   std::string_view extension);

// A delivered JSON document (UTF-8, parsed); the parser's message is the problem text.
std::optional<nlohmann::json> read_delivered_json(DeliveryReport& report, std::string_view name,
                                                  std::string_view extension = ".json");

// --- small helpers shared with the loaders ----------------------------------

// Strict UTF-8: no overlong forms, no surrogates, nothing above U+10FFFF.
bool is_utf8(std::string_view text);

// Reads a whole regular file of at most `max_bytes`. On failure returns
// nothing and puts a short reason in `error`.
std::optional<std::vector<uint8_t>> read_whole_file(const std::filesystem::path& path,
                                                    uint64_t max_bytes, std::string& error);
