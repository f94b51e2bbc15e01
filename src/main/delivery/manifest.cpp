// Reading desk-delivery.json and answering lookups against it.
#include <string>

#include "main/delivery/delivery.h"

using nlohmann::json;

// Reads the manifest from the game folder with a size cap. A read that throws is treated like a
// missing file. No bytes, or bytes that are not UTF-8, return the report with no manifest and no
// problem. Only a JSON parse failure is recorded as a problem.
DeliveryReport open_delivery(const std::filesystem::path& game_folder) {
  DeliveryReport report;
  report.game_folder = game_folder;
  std::optional<std::vector<uint8_t>> bytes;
  try {
    std::string error;
    bytes = read_whole_file(game_folder / MANIFEST_NAME, MANIFEST_MAX_BYTES, error);
  } catch (const std::exception&) {
    bytes.reset();  // unreadable, like a missing manifest
  }
  if (!bytes) return report;  // no manifest is a normal delivery: everything falls back
  const std::string_view text(reinterpret_cast<const char*>(bytes->data()), bytes->size());
  if (!is_utf8(text)) return report;
  try {
    report.manifest = json::parse(text);
  } catch (const std::exception& e) {
    report.manifest.reset();
    add_problem(report, MANIFEST_NAME, e.what());
  }
  return report;
}

// The size check comes first, so substr never starts past the end. An empty suffix always matches.
static bool ends_with(std::string_view text, std::string_view suffix) {
  return text.size() >= suffix.size() && text.substr(text.size() - suffix.size()) == suffix;
}

// The first request object whose "id" is `name`; later duplicates never count.
static const json* first_request(const json& manifest, std::string_view name) {
  if (!manifest.is_object()) return nullptr;
  const auto requests = manifest.find("requests");
  if (requests == manifest.end() || !requests->is_array()) return nullptr;
  for (const json& request : *requests) {
    if (!request.is_object()) continue;
    const auto id = request.find("id");
    if (id != request.end() && id->is_string() && id->get_ref<const std::string&>() == name) {
      return &request;
    }
  }
  return nullptr;
}

// A name containing '/' is returned as it stands, even without a manifest. Otherwise the first
// request whose id matches is used, and its first string file ending in the extension is returned.
// For example, files ["a.ttf", "b.png"] with ".png" gives "b.png".
std::optional<std::string> find_file(const DeliveryReport& report, std::string_view name,
                                     std::string_view extension) {
  if (name.find('/') != std::string_view::npos) return std::string(name);
  if (!report.manifest) return std::nullopt;
  const json* request = first_request(*report.manifest, name);
  if (!request) return std::nullopt;
  const auto files = request->find("files");
  if (files == request->end() || !files->is_array()) return std::nullopt;
  for (const json& file : *files) {
    if (file.is_string() && ends_with(file.get_ref<const std::string&>(), extension)) {
      return file.get<std::string>();
    }
  }
  return std::nullopt;
}

// The manifest's status word for a delivered file; "final" unless it says otherwise.
static std::string delivery_state(const DeliveryReport& report, const std::string& path) {
  static const std::string final_state = "final";
  if (!report.manifest || !report.manifest->is_object()) return final_state;
  const json& manifest = *report.manifest;
  const auto files = manifest.find("files");
  if (files == manifest.end() || !files->is_array()) return final_state;
  // Only the first object with a matching path decides. If it has no string state, the answer is
  // "final", even when a later duplicate has one.
  for (const json& file : *files) {
    if (!file.is_object()) continue;
    const auto file_path = file.find("path");
    if (file_path == file.end() || !file_path->is_string() ||
        file_path->get_ref<const std::string&>() != path) {
      continue;
    }
    const auto state = file.find("state");
    if (state != file.end() && state->is_string()) return state->get<std::string>();
    return final_state;
  }
  return final_state;
}

// Marks an entry as loaded only when a path is also present. For example, loaded true with no path
// gives loaded false and state "missing", and delivered_count is not raised. Only loaded entries
// look up a state in the manifest.
void record(DeliveryReport& report, std::string_view name,
            const std::optional<std::string>& path, bool loaded) {
  DeliveryEntry entry;
  entry.name = std::string(name);
  entry.path = path;
  entry.loaded = loaded && path.has_value();
  entry.state = entry.loaded ? delivery_state(report, *path) : std::string("missing");
  if (entry.loaded) ++report.delivered_count;
  report.entries.push_back(std::move(entry));
}

// Builds "name: text"; for example, "fonts" and "bad size" give "fonts: bad size". The reserve
// covers the two-character separator, so the string never grows again.
void add_problem(DeliveryReport& report, std::string_view name, std::string_view text) {
  std::string line;
  line.reserve(name.size() + 2 + text.size());
  line.append(name).append(": ").append(text);
  report.problems.push_back(std::move(line));
}
