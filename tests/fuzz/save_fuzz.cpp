// The save reader: whatever save.json holds, what loads is valid and writes back unchanged.
#include "fuzz_support.h"
#include "save/save.h"
#include "save/save_internal.h"

namespace fs = std::filesystem;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size > SAVE_MAX_BYTES) return 0;  // refused unread by its size
  const std::string text(fuzz::as_text(data, size));
  const SaveData record = record_from_text(text);
  FUZZ_CHECK(validate(record));

  // The next week's write starts from what loaded; reading that back is the same record.
  const std::string written = save_text(record);
  FUZZ_CHECK(written.size() <= SAVE_MAX_BYTES);
  FUZZ_CHECK(record_from_text(written) == record);

  // A save the write would protect as newer never loads as progress.
  if (newer_version_text(text)) FUZZ_CHECK(record == SaveData{});
  return 0;
}

void fuzz::write_seeds(const fs::path& dir) {
  SaveData full;
  full.version = 1;
  full.weeks_played = SAVE_MAX_WEEKS;
  full.best_score = int64_t(SAVE_MAX_SCORE);
  full.best_legend = SAVE_MAX_LEGEND;
  full.unlocked_props = {"dove",     "milk",    "watch",    "cards",    "token",
                         "turnip",   "candle",  "teapot",   "mirror",   "herring",
                         "flowers",  "cabbage", "musicbox", "squirrel", "sausages",
                         "umbrella", "hat",     "saw",      "key",      "egg"};
  full.endings_seen = {"take-the-bow", "shouldered", "cabbaged", "theatre-closed"};
  SaveData some = full;
  some.weeks_played = 3;
  some.best_score = 1250;
  some.best_legend = 42;
  some.unlocked_props = {"dove", "milk"};
  some.endings_seen = {"cabbaged"};

  write_file(dir / "blank.json", save_text(SaveData{}));
  write_file(dir / "full.json", save_text(full));
  write_file(dir / "some.json", save_text(some));
  write_file(dir / "array.json", R"([1, 3, 1250, 42, ["dove", "milk"], ["cabbaged"]])");
  write_file(dir / "any-order.json",
             R"({"comment": "hi", "endings_seen": [], "unlocked_props": ["rabbit", "dove"],
                 "best_legend": 42, "best_score": 1250, "weeks_played": 3, "version": 1})");
  write_file(dir / "repeated.json", R"({"version": 1, "version": 1, "weeks_played": 3})");
  write_file(dir / "newer.json", R"({"version": 2, "weeks_played": 0})");
  write_file(dir / "huge-version.json", R"({"version": 123456789012345678901234567890})");
  write_file(dir / "escapes.json",
             R"([1, 3, -5, 42.5, ["d\u006fve", "\ud83c\udfa9"], ["cabbaged", "cabbaged"]])");
}
