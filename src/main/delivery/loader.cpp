// The loader pattern every asset kind shares: find, keep inside the folder, read, decode, record.
#include <cerrno>
#include <cstring>
#include <fstream>
#include <system_error>

#include "main/delivery/delivery.h"

namespace fs = std::filesystem;

static bool is_separator(char c) { return c == '/' || c == '\\'; }

// Matches a Windows drive prefix such as "C:" or "d:", with or without a separator after it.
static bool has_drive_prefix(std::string_view path) {
  if (path.size() < 2 || path[1] != ':') return false;
  const char letter = path[0];
  return (letter >= 'A' && letter <= 'Z') || (letter >= 'a' && letter <= 'z');
}

// Manifests are written on any system, so both separators split components
// here: "..\x.png" must not slip past as one odd file name.
static bool escapes_folder(std::string_view path) {
  // An empty path does not escape, and inside_folder turns it into the game folder itself.
  if (path.empty()) return false;
  if (is_separator(path[0]) || has_drive_prefix(path)) return true;
  if (path.find('\0') != std::string_view::npos) return true;
  if (fs::path(path).is_absolute()) return true;
  size_t start = 0;
  // Using <= visits the empty piece after a final separator too. Both '/' and '\' split, so
  // "a\..\b" yields "..", while "..x" is just a name.
  while (start <= path.size()) {
    size_t end = start;
    while (end < path.size() && !is_separator(path[end])) ++end;
    if (path.substr(start, end - start) == "..") return true;
    start = end + 1;
  }
  return false;
}

std::optional<fs::path> inside_folder(DeliveryReport& report, std::string_view relative) {
  if (escapes_folder(relative)) {
    add_problem(report, relative, "path must stay inside the game folder");
    return std::nullopt;
  }
  // "." and empty components add nothing, so "./art/x.png" is art/x.png.
  fs::path full = report.game_folder;
  size_t start = 0;
  // This join splits on '/' only. Any '\' left in a component stays part of that name, and
  // escapes_folder has already rejected every ".." piece.
  while (start < relative.size()) {
    size_t end = relative.find('/', start);
    if (end == std::string_view::npos) end = relative.size();
    const std::string_view part = relative.substr(start, end - start);
    if (!part.empty() && part != ".") full /= fs::path(part);
    start = end + 1;
  }
  return full;
}

std::optional<std::vector<uint8_t>> read_whole_file(const fs::path& path, uint64_t max_bytes,
                                                    std::string& error) {
  std::error_code ec;
  // A missing path and a failed status call give the same "no such file" text.
  const fs::file_status status = fs::status(path, ec);
  if (ec || !fs::exists(status)) {
    error = "cannot open " + path.string() + ": no such file";
    return std::nullopt;
  }
  if (!fs::is_regular_file(status)) {
    error = "cannot open " + path.string() + ": not a regular file";
    return std::nullopt;
  }
  // The size is checked before anything is allocated, so oversized files are refused unread.
  const uintmax_t size = fs::file_size(path, ec);
  if (ec) {
    error = "cannot read " + path.string() + ": " + ec.message();
    return std::nullopt;
  }
  if (size > max_bytes) {
    error = path.string() + " is too large (" + std::to_string(size) + " bytes)";
    return std::nullopt;
  }
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    error = "cannot open " + path.string() + ": " + std::strerror(errno);
    return std::nullopt;
  }
  // Read one byte past the limit so a file that grew since the size check is still refused.
  std::vector<uint8_t> bytes(size_t(size) + 1);
  // Asks for one byte more than the size read earlier. gcount reports how many bytes actually
  // arrived.
  in.read(reinterpret_cast<char*>(bytes.data()), std::streamsize(bytes.size()));
  // Only bad() counts as a failure: stopping at end of file sets failbit, which is the expected
  // outcome.
  if (in.bad()) {
    error = "cannot read " + path.string();
    return std::nullopt;
  }
  const uint64_t got = uint64_t(in.gcount());
  // Refused only when the bytes read exceed the limit. For example, a file measured at exactly
  // max_bytes that has since gained a byte reads max_bytes + 1 bytes and is refused.
  if (got > max_bytes) {
    error = path.string() + " is too large";
    return std::nullopt;
  }
  bytes.resize(size_t(got));
  return bytes;
}

static std::string not_delivered_text(std::string_view extension) {
  // Other extensions are named as given, so ".json" gives "no .json delivered".
  if (extension == ".png") return "no png delivered";
  if (extension == ".ogg") return "no ogg delivered";
  return "no " + std::string(extension) + " delivered";
}

DeliveryEntry load_delivered(DeliveryReport& report, std::string_view name,
                             std::string_view extension, const DeliveredDecoder& decode) {
  // When find_file finds nothing, there is one problem line and no read. The lookup is still
  // recorded below, with no path.
  const std::optional<std::string> relative = find_file(report, name, extension);
  bool loaded = false;
  if (!relative) {
    add_problem(report, name, not_delivered_text(extension));
  } else if (const std::optional<fs::path> full = inside_folder(report, *relative)) {
    std::string error;
    // The try covers both the read and the decode, so an allocation failure or a decoder's
    // exception becomes this asset's problem text.
    try {
      std::optional<std::vector<uint8_t>> bytes =
          read_whole_file(*full, DELIVERED_FILE_MAX_BYTES, error);
      if (bytes) {
        error = decode(*bytes);
        loaded = error.empty();
      }
    } catch (const std::exception& e) {
      // A decoder's throw or a file too big for memory is this asset's problem only.
      error = e.what();
      loaded = false;
    }
    // A failure with no message, from the read or the decoder, is recorded as "cannot decode".
    if (!loaded) add_problem(report, name, error.empty() ? "cannot decode" : error);
  }
  // Every lookup is recorded exactly once, even after a path escape, so back() is the entry just
  // appended.
  record(report, name, relative, loaded);
  return report.entries.back();
}

std::optional<std::vector<uint8_t>> read_delivered(DeliveryReport& report, std::string_view name,
                                                   std::string_view extension) {
  std::optional<std::vector<uint8_t>> out;
  // Moves the bytes out with no check, so the entry counts as loaded whenever the file could be
  // read.
  load_delivered(report, name, extension, [&](std::vector<uint8_t>& bytes) {
    out = std::move(bytes);
    return std::string();
  });
  return out;
}

std::optional<nlohmann::json> read_delivered_json(DeliveryReport& report, std::string_view name,
                                                  std::string_view extension) {
  std::optional<nlohmann::json> out;
  load_delivered(report, name, extension, [&](std::vector<uint8_t>& bytes) -> std::string {
    const std::string_view text(reinterpret_cast<const char*>(bytes.data()), bytes.size());
    if (!is_utf8(text)) return "not UTF-8 text";
    // A parse failure throws here, and load_delivered catches it and records the parser's message.
    // out then stays empty.
    out = nlohmann::json::parse(text);  // a parse error's message becomes the problem text
    return {};
  });
  return out;
}
