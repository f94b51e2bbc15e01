// Finding and reading the progress file; anything doubtful reads as the blank record.
#include <cstdlib>
#include <fstream>
#include <set>

#include <nlohmann/json.hpp>

#include "save/save.h"
#include "save/save_internal.h"
#include "sim/content.h"

namespace fs = std::filesystem;
using nlohmann::json;

static std::optional<fs::path> absolute_from(const char* value) {
  // A null, empty or relative value gives nothing, so a relative variable is never resolved
  // against the working folder.
  if (value == nullptr) return std::nullopt;
  fs::path path(value);
  if (path.empty() || !path.is_absolute()) return std::nullopt;
  return path;
}

std::optional<fs::path> save_folder() {
  // APPDATA counts by its presence. Once it is set, a bad value ends the search at 228, and
  // XDG_DATA_HOME and HOME are not tried.
  if (const char* appdata = std::getenv("APPDATA")) {
    const auto base = absolute_from(appdata);
    if (!base) return std::nullopt;
    return *base / SAVE_FOLDER_NAME;
  }
  // A relative XDG_DATA_HOME is passed over here, and the search falls on to HOME.
  if (const auto xdg = absolute_from(std::getenv("XDG_DATA_HOME"))) {
    return *xdg / SAVE_FOLDER_NAME;
  }
  if (const auto home = absolute_from(std::getenv("HOME"))) {
    return *home / ".local" / "share" / SAVE_FOLDER_NAME;
  }
  return std::nullopt;
}

std::optional<std::string> read_save_text(const fs::path& path) {
  std::error_code ec;
  // The error_code overloads keep the filesystem calls from throwing. The size check refuses a
  // large file before it is opened.
  if (!fs::is_regular_file(path, ec) || ec) return std::nullopt;
  const uintmax_t size = fs::file_size(path, ec);
  if (ec || size > SAVE_MAX_BYTES) return std::nullopt;
  std::ifstream in(path, std::ios::binary);
  if (!in) return std::nullopt;
  // One byte more than allowed, so a file that grew after the size check is still refused.
  std::string text(SAVE_MAX_BYTES + 1, '\0');
  in.read(text.data(), std::streamsize(text.size()));
  // A file shorter than the buffer sets eof and fail, which is normal here, so only bad() counts
  // as a read failure. More than SAVE_MAX_BYTES read means the file grew after the size check.
  if (in.bad() || uint64_t(in.gcount()) > SAVE_MAX_BYTES) return std::nullopt;
  // The buffer shrinks to the bytes actually read, which may differ from the size found earlier.
  text.resize(size_t(in.gcount()));
  return text;
}

// The parser takes the last of two equal keys silently; a save that names a
// field twice is doubtful, so the root object's keys are watched as they come.
static std::optional<json> parse_without_repeats(const std::string& text) {
  std::set<std::string> root_keys;
  bool repeated = false;
  // Keys at depth 1 are the root object's own keys. A failed set insert marks a repeat. Repeats
  // inside nested values are allowed, and returning true keeps every value.
  const json::parser_callback_t watch = [&](int depth, json::parse_event_t event, json& parsed) {
    if (event == json::parse_event_t::key && depth == 1 &&
        !root_keys.insert(parsed.get<std::string>()).second) {
      repeated = true;
    }
    return true;
  };
  // The parser checks UTF-8 inside strings, and bytes above 0x7F are errors everywhere else.
  json root = json::parse(text, watch);
  if (repeated) return std::nullopt;
  return root;
}

// A non-negative integer may be stored as signed or unsigned, so both are taken. Negatives and
// floats such as 1.0 are refused. out is written even when it is over the limit, and the caller
// ignores it then.
static bool read_unsigned(const json& value, uint64_t limit, uint64_t& out) {
  if (value.is_number_unsigned()) {
    out = value.get<uint64_t>();
  } else if (value.is_number_integer() && value.get<int64_t>() >= 0) {
    out = uint64_t(value.get<int64_t>());
  } else {
    return false;
  }
  return out <= limit;
}

// 4294967295 passes and 4294967296 is refused.
static bool read_u32(const json& value, uint32_t& out) {
  uint64_t wide = 0;
  if (!read_unsigned(value, UINT32_MAX, wide)) return false;
  out = uint32_t(wide);
  return true;
}

// Negatives are accepted here. Unsigned values above INT64_MAX and all floats are refused.
static bool read_i64(const json& value, int64_t& out) {
  if (value.is_number_unsigned()) {
    const uint64_t wide = value.get<uint64_t>();
    if (wide > uint64_t(INT64_MAX)) return false;
    out = int64_t(wide);
    return true;
  }
  if (!value.is_number_integer()) return false;
  out = value.get<int64_t>();
  return true;
}

// Entries are appended as they come. One non-string entry fails the whole list, and repeats and
// unknown keys are left for validate.
static bool read_keys(const json& value, std::vector<std::string>& out) {
  if (!value.is_array()) return false;
  for (const json& entry : value) {
    if (!entry.is_string()) return false;
    out.push_back(entry.get<std::string>());
  }
  return true;
}

// The order here is the index order parse_save reads through v[0] to v[5].
static constexpr std::array<const char*, 6> FIELD_NAMES = {
    "version", "weeks_played", "best_score", "best_legend", "unlocked_props", "endings_seen"};

// The six values in field order, from an object (any order, others ignored) or an array.
static std::optional<std::array<const json*, 6>> field_values(const json& root) {
  std::array<const json*, 6> values{};
  // The array form is positional and needs exactly six entries. The object form needs every name,
  // and extra keys are ignored.
  if (root.is_array()) {
    if (root.size() != values.size()) return std::nullopt;
    for (size_t i = 0; i < values.size(); ++i) values[i] = &root[i];
    return values;
  }
  if (!root.is_object()) return std::nullopt;
  for (size_t i = 0; i < values.size(); ++i) {
    const auto found = root.find(FIELD_NAMES[i]);
    if (found == root.end()) return std::nullopt;
    values[i] = &*found;
  }
  return values;
}

std::optional<SaveData> parse_save(const std::string& text) {
  const std::optional<json> root = parse_without_repeats(text);
  if (!root) return std::nullopt;
  const auto values = field_values(*root);
  if (!values) return std::nullopt;
  SaveData record;
  const auto& v = *values;
  if (!read_u32(*v[0], record.version) || !read_u32(*v[1], record.weeks_played) ||
      !read_i64(*v[2], record.best_score) || !read_u32(*v[3], record.best_legend) ||
      !read_keys(*v[4], record.unlocked_props) || !read_keys(*v[5], record.endings_seen)) {
    return std::nullopt;
  }
  return record;
}

SaveData load() {
  try {
    const auto folder = save_folder();
    // A missing folder, an unreadable file or any exception gives the default SaveData.
    if (!folder) return {};
    const auto text = read_save_text(*folder / SAVE_FILE_NAME);
    if (!text) return {};
    return record_from_text(*text);
  } catch (...) {
    return {};
  }
}

SaveData record_from_text(const std::string& text) {
  try {
    // json::parse throws on malformed text. The try here turns that into the blank record.
    std::optional<SaveData> record = parse_save(text);
    // Only version 1 is read back. A stored version 0 or a newer version both give the blank
    // record.
    if (!record || record->version != 1) return {};
    // Props from a later version are dropped rather than losing the whole record.
    std::erase_if(record->unlocked_props,
                  [](const std::string& key) { return prop_by_key(key) == NONE_U8; });
    // Unknown props were dropped above, but one unknown or repeated ending still rejects the whole
    // record.
    if (!validate(*record)) return {};
    return *record;
  } catch (...) {
    return {};
  }
}

static bool is_ending_key(const std::string& key) {
  for (uint8_t e = 0; e < ENDING_COUNT; ++e) {
    if (key == ending_record(Ending(e)).key) return true;
  }
  return false;
}

template <typename IsKnown>
static bool keys_valid(const std::vector<std::string>& keys, size_t most, IsKnown is_known) {
  // Repeats are found by comparing each key with those before it. ["a", "a"] fails at i 1.
  if (keys.size() > most) return false;
  for (size_t i = 0; i < keys.size(); ++i) {
    if (!is_known(keys[i])) return false;
    for (size_t j = 0; j < i; ++j) {
      if (keys[j] == keys[i]) return false;
    }
  }
  return true;
}

bool validate(const SaveData& record) {
  // A version 0 record is valid only when every field equals the blank record.
  if (record.version == 0) return record == SaveData{};
  if (record.version != 1) return false;
  // A negative best_score turns into a huge unsigned value and fails the bound. For example, -1
  // becomes 2^64 - 1, which is above SAVE_MAX_SCORE.
  return record.weeks_played <= SAVE_MAX_WEEKS &&
         uint64_t(record.best_score) <= SAVE_MAX_SCORE &&
         record.best_legend <= SAVE_MAX_LEGEND &&
         keys_valid(record.unlocked_props, PROP_COUNT,
                    [](const std::string& key) { return prop_by_key(key) != NONE_U8; }) &&
         keys_valid(record.endings_seen, ENDING_COUNT, is_ending_key);
}
