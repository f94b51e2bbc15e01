// Writing a finished week safely (temporary file, flush, one rename) and forgetting progress.
#include <fcntl.h>
#include <unistd.h>

#include <cerrno>

#include <nlohmann/json.hpp>

#include "save/save.h"
#include "save/save_internal.h"

namespace fs = std::filesystem;
using nlohmann::json;

std::string save_text(const SaveData& record) {
  nlohmann::ordered_json root;
  root["version"] = record.version;
  root["weeks_played"] = record.weeks_played;
  root["best_score"] = record.best_score;
  root["best_legend"] = record.best_legend;
  root["unlocked_props"] = record.unlocked_props;
  root["endings_seen"] = record.endings_seen;
  return root.dump(2);
}

namespace {

// Sees only whether the root is an object whose "version" is an integer above 1.
// A SAX pass rather than a parsed tree, because an integer too long for 64 bits
// reaches a tree as a float and would look like "2.0" (which is not a version).
class NewerVersionProbe : public nlohmann::json_sax<json> {
 public:
  bool newer = false;

  bool null() override { return value_seen(); }
  bool boolean(bool) override { return value_seen(); }
  bool number_integer(number_integer_t value) override {
    return value_seen(value > 1);
  }
  bool number_unsigned(number_unsigned_t value) override { return value_seen(value > 1); }
  bool number_float(number_float_t, const string_t& text) override {
    // Without fraction or exponent, a float here is an integer past 64 bits.
    const bool integer = text.find_first_of(".eE") == string_t::npos;
    return value_seen(integer && !text.starts_with("-"));
  }
  bool string(string_t&) override { return value_seen(); }
  bool binary(binary_t&) override { return value_seen(); }
  bool start_object(std::size_t) override {
    if (depth_ == 0) root_object_ = true;
    value_seen();
    ++depth_;
    return true;
  }
  bool key(string_t& key) override {
    at_version_ = depth_ == 1 && root_object_ && key == "version";
    return true;
  }
  bool end_object() override {
    --depth_;
    return true;
  }
  bool start_array(std::size_t) override {
    value_seen();
    ++depth_;
    return true;
  }
  bool end_array() override {
    --depth_;
    return true;
  }
  bool parse_error(std::size_t, const std::string&, const nlohmann::detail::exception&) override {
    return false;
  }

 private:
  bool value_seen(bool above_one = false) {
    if (at_version_ && above_one) newer = true;
    at_version_ = false;
    return true;
  }

  int depth_ = 0;
  bool root_object_ = false;
  bool at_version_ = false;
};

// True when the existing save.json was written by a newer version of the game.
bool newer_save_present(const fs::path& file) {
  const auto text = read_save_text(file);
  return text && newer_version_text(*text);
}

bool write_all(int fd, const std::string& text) {
  size_t done = 0;
  while (done < text.size()) {
    const ssize_t n = ::write(fd, text.data() + done, text.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    done += size_t(n);
  }
  return true;
}

// save.tmp made afresh, written whole, flushed to the disk and closed. Whatever
// stood in its place is removed first and the new file is created exclusively,
// never through a link: a save.tmp that is a link must not carry the week's
// text to the file it points at. Anything that reappears in between is a failure.
bool write_flushed(const fs::path& file, const std::string& text) {
  std::error_code ec;
  fs::remove(file, ec);  // the entry itself, not a link's target; absent is fine
  if (ec) return false;
  const int fd = ::open(file.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0644);
  if (fd < 0) return false;
  const bool written = write_all(fd, text) && ::fsync(fd) == 0;
  const bool closed = ::close(fd) == 0;
  return written && closed;
}

// Makes the rename itself durable. Some file systems refuse to flush a folder;
// the new save.json is already in place by then, so that is not a failure.
void flush_folder(const fs::path& folder) {
  const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return;
  (void)::fsync(fd);
  ::close(fd);
}

bool replace_save(const fs::path& folder, const std::string& text) {
  std::error_code ec;
  fs::create_directories(folder, ec);
  if (ec) return false;
  const fs::path temp = folder / SAVE_TEMP_NAME;
  if (!write_flushed(temp, text)) return false;
  fs::rename(temp, folder / SAVE_FILE_NAME, ec);
  if (ec) return false;
  flush_folder(folder);
  return true;
}

}  // namespace

bool newer_version_text(const std::string& text) {
  NewerVersionProbe probe;
  const bool parsed = json::sax_parse(text, &probe, json::input_format_t::json, true);
  return parsed && probe.newer;
}

bool write_week(const SaveData& record) {
  std::optional<fs::path> folder;
  try {
    folder = save_folder();
    if (!folder) return false;
    if (record.weeks_played == 0 && newer_save_present(*folder / SAVE_FILE_NAME)) return false;
    if (record.version >= 2 || !validate(record)) return false;
    const std::string text = save_text(record);
    if (text.size() > SAVE_MAX_BYTES) return false;
    if (replace_save(*folder, text)) return true;
  } catch (...) {
    // Fall through: a half-written save.tmp must not stay behind.
  }
  if (folder) {
    std::error_code ec;
    fs::remove(*folder / SAVE_TEMP_NAME, ec);
  }
  return false;
}

bool forget() {
  try {
    const auto folder = save_folder();
    if (!folder) return false;
    std::error_code json_error, temp_error;
    fs::remove(*folder / SAVE_FILE_NAME, json_error);  // false without error when absent
    fs::remove(*folder / SAVE_TEMP_NAME, temp_error);
    return !json_error && !temp_error;
  } catch (...) {
    return false;
  }
}
