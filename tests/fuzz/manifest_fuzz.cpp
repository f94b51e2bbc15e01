// The manifest and the inside-the-folder rule: no lookup ever leads out of the game folder.
#include <algorithm>
#include <array>

#include "fuzz_support.h"
#include "main/delivery/delivery.h"

namespace fs = std::filesystem;
using nlohmann::json;

namespace {

// Every asset the game asks for, and one looked up by its own path.
constexpr std::array<const char*, 13> GAME_NAMES = {
    "m-stage",     "m-fennick",    "m-ghost",       "m-embers",      "m-smoke",
    "m-props",     "ui-bill",      "ui-bill-small", "ui-bill-large", "ui-text",
    "m-snd-crank", "m-sfx-pickup", "art/x.png"};
// Each name is looked up once under each extension.
constexpr std::array<const char*, 3> EXTENSIONS = {".png", ".ogg", ".json"};
constexpr size_t MOST_NAMES = 64;  // keeps a run short whatever the manifest lists

// One folder for the whole process, so each run overwrites the manifest written by the one before.
const fs::path& game_folder() {
  static const fs::path folder = fuzz::scratch_folder() / "game";
  return folder;
}

// Plain names and "/" between them, nothing that could climb: always accepted.
bool plainly_inside(std::string_view path) {
  // An empty or absolute path is not counted as plain. Since '.' is not allowed, ".." cannot
  // appear either.
  if (path.empty() || path.front() == '/') return false;
  for (const char c : path) {
    const bool plain = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
                       c == '-' || c == '_' || c == '/';
    if (!plain) return false;
  }
  return true;
}

// The rule on one path, as the loaders apply it.
void check_path(DeliveryReport& report, std::string_view relative) {
  // The count is taken first, so a refusal can be shown to add exactly one problem and an
  // acceptance none.
  const size_t problems = report.problems.size();
  const std::optional<fs::path> full = inside_folder(report, relative);
  if (!full) {
    // Refusing a path that is plainly inside breaks the rule, just as accepting an escaping one
    // would.
    FUZZ_CHECK(!plainly_inside(relative));
    FUZZ_CHECK(report.problems.size() == problems + 1);
    FUZZ_CHECK(report.problems.back() ==
               std::string(relative) + ": path must stay inside the game folder");
    return;
  }
  FUZZ_CHECK(report.problems.size() == problems);
  // The folder's own components first, then only ordinary names.
  auto at = full->begin();
  // Every component of the game folder must lead the result, in order.
  for (const fs::path& part : game_folder()) {
    FUZZ_CHECK(at != full->end() && *at == part);
    ++at;
  }
  for (; at != full->end(); ++at) {
    // After the folder, no component may be empty, ".", ".." or rooted, so nothing can climb back
    // out.
    FUZZ_CHECK(!at->empty() && *at != ".." && *at != "." && !at->has_root_directory());
  }
}

// Calls find_file, then read_delivered, for each extension, and checks that their results agree
// with each other.
void check_lookup(DeliveryReport& report, const std::string& name) {
  for (const char* extension : EXTENSIONS) {
    const std::optional<std::string> relative = find_file(report, name, extension);
    if (relative) {
      // A name containing "/" is a path and must come back unchanged; a plain name must gain the
      // extension.
      if (name.find('/') != std::string::npos) {
        FUZZ_CHECK(*relative == name);
      } else {
        FUZZ_CHECK(relative->ends_with(extension));
      }
      check_path(report, *relative);
    }
    // The whole loader pattern: find, keep inside, read, record.
    const size_t entries = report.entries.size();
    // Every call adds exactly one entry, whether or not the file was found.
    const std::optional<std::vector<uint8_t>> bytes = read_delivered(report, name, extension);
    FUZZ_CHECK(report.entries.size() == entries + 1);
    const DeliveryEntry& entry = report.entries.back();
    FUZZ_CHECK(entry.name == name && entry.path == relative);
    FUZZ_CHECK(entry.loaded == bytes.has_value());
    // A loaded entry needs a path; an unloaded one must be recorded as "missing".
    FUZZ_CHECK(entry.loaded ? relative.has_value() : entry.state == "missing");
  }
}

// Asset names the manifest itself asks about, and every path it lists.
void collect(const json& manifest, std::vector<std::string>& names,
             std::vector<std::string>& paths) {
  // Each shape the manifest might have is tested before use, so any JSON value goes through
  // without throwing.
  if (!manifest.is_object()) return;
  const auto requests = manifest.find("requests");
  if (requests == manifest.end() || !requests->is_array()) return;
  for (const json& request : *requests) {
    if (!request.is_object()) continue;
    const auto id = request.find("id");
    if (id != request.end() && id->is_string()) names.push_back(id->get<std::string>());
    const auto files = request.find("files");
    if (files == request.end() || !files->is_array()) continue;
    for (const json& file : *files) {
      if (file.is_string()) paths.push_back(file.get<std::string>());
    }
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  // The fuzzed bytes become the manifest file itself.
  fuzz::write_file(game_folder() / MANIFEST_NAME, fuzz::as_text(data, size));
  DeliveryReport report = open_delivery(game_folder());
  // Opening reports at most one problem, none when a manifest was parsed, and any problem names
  // the manifest file.
  FUZZ_CHECK(report.problems.size() <= 1);
  if (report.manifest) FUZZ_CHECK(report.problems.empty());
  if (!report.problems.empty()) {
    FUZZ_CHECK(report.problems[0].starts_with(std::string(MANIFEST_NAME) + ": "));
  }

  // The manifest's own ids are added after the fixed names, and the cap of 64 keeps the fixed
  // names first.
  std::vector<std::string> names(GAME_NAMES.begin(), GAME_NAMES.end()), paths;
  if (report.manifest) collect(*report.manifest, names, paths);
  names.resize(std::min(names.size(), MOST_NAMES));
  paths.resize(std::min(paths.size(), MOST_NAMES));
  for (const std::string& name : names) check_lookup(report, name);
  for (const std::string& path : paths) check_path(report, path);

  uint32_t loaded = 0;
  for (const DeliveryEntry& entry : report.entries) loaded += entry.loaded;
  // delivered_count must equal the number of loaded entries, counted over every lookup made above.
  FUZZ_CHECK(report.delivered_count == loaded);
  return 0;
}

void fuzz::write_seeds(const fs::path& dir) {
  write_file(dir / "delivery.json", R"({
  "requests": [
    {"id": "m-stage", "files": ["art/m-stage.png"]},
    {"id": "m-props", "files": ["art/m-props.png", "art/m-props.json"]},
    {"id": "ui-bill", "files": ["fonts/ui-bill.png", "fonts/ui-bill.json"]},
    {"id": "m-sfx-pickup", "files": ["sound/m-sfx-pickup.ogg"]},
    {"id": "m-ghost", "files": ["./art/m-ghost.png", "art/m-ghost.PNG"]}
  ],
  "files": [
    {"path": "art/m-stage.png", "state": "final"},
    {"path": "art/m-props.png", "state": "placeholder"},
    {"path": "fonts/ui-bill.json", "state": 3}
  ]
})");
  // Each entry tries a different way out of the folder, and m-stage is asked for twice.
  write_file(dir / "escaping.json", R"({"requests": [
    {"id": "m-stage", "files": ["../x.png"]},
    {"id": "m-fennick", "files": ["C:/x.png"]},
    {"id": "m-ghost", "files": ["/x.png"]},
    {"id": "m-embers", "files": ["art/..\\..\\x.png"]},
    {"id": "m-smoke", "files": ["\\\\server\\share\\x.png"]},
    {"id": "m-stage", "files": ["art/second.png"]}
  ]})");
  // requests and files have the wrong types, and the request entries are a bad id, an array and
  // null.
  write_file(dir / "odd-shapes.json",
             R"({"requests": [{"id": "m-stage", "files": "art/x.png"}, {"id": 7}, [], null],
                 "files": {"path": "art/x.png"}})");
  write_file(dir / "array.json", R"([{"id": "m-stage", "files": ["art/x.png"]}])");
  write_file(dir / "broken.json", R"({"requests": [{"id": "m-stage", "files": ["art/x.png"]})");
  write_file(dir / "not-utf8.json", "{\"requests\": [{\"id\": \"m-st\xff\xfe\"}]}");
  // The manifest lists itself and ".", the folder itself.
  write_file(dir / "present.json",
             R"({"requests": [{"id": "self", "files": ["desk-delivery.json", "."]}]})");
}
