// The save file: folder rule, lenient but doubtful-is-blank loading, exact writing, forgetting.
#include "save/save.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <random>
#include <sstream>

namespace fs = std::filesystem;

namespace {

// Sets or unsets an environment variable for one test and puts it back afterwards.
class EnvVar {
 public:
  // Keeps the old value, if any, so the destructor can restore it; a null value unsets the
  // variable. Only the name pointer is kept, so the name must outlive the object, as the string
  // literals used here do.
  EnvVar(const char* name, const char* value) : name_(name) {
    if (const char* old = std::getenv(name)) old_ = old;
    if (value) {
      setenv(name, value, 1);
    } else {
      unsetenv(name);
    }
  }
  ~EnvVar() {
    if (old_) {
      setenv(name_, old_->c_str(), 1);
    } else {
      unsetenv(name_);
    }
  }

 private:
  const char* name_;
  // Empty when the variable was unset before, so the destructor unsets it again rather than
  // setting an empty value.
  std::optional<std::string> old_;
};

// APPDATA pointed at a fresh temporary folder for the length of a test.
class SaveTest : public testing::Test {
 protected:
  // root_ is declared before appdata_ and so is built first, which the APPDATA value needs. The
  // random number in the folder name keeps separate runs from sharing a folder.
  SaveTest()
      : root_(fs::temp_directory_path() /
              ("gantrybell-save-" + std::to_string(std::random_device{}()))),
        appdata_("APPDATA", root_.c_str()) {}
  ~SaveTest() override {
    // The error_code overload reports failure instead of throwing, so a folder that cannot be
    // removed does not throw out of a destructor.
    std::error_code ec;
    fs::remove_all(root_, ec);
  }
  // The game folder under APPDATA, as the folder-rule test shows.
  fs::path folder() const { return root_ / "gantrybell"; }
  fs::path file() const { return folder() / "save.json"; }
  // Creates the folder and writes the bytes as given, in binary so no line endings change; this
  // plants hand-made save files.
  void put(std::string_view text) const {
    fs::create_directories(folder());
    std::ofstream(file(), std::ios::binary).write(text.data(), std::streamsize(text.size()));
  }
  std::string contents(const fs::path& path) const {
    std::ifstream in(path, std::ios::binary);
    std::stringstream all;
    all << in.rdbuf();
    return all.str();
  }

  fs::path root_;
  EnvVar appdata_;
};

// The record whose exact written form is SAMPLE_TEXT.
SaveData sample() {
  SaveData record;
  record.version = 1;
  record.weeks_played = 3;
  record.best_score = 1250;
  record.best_legend = 42;
  record.unlocked_props = {"dove", "milk"};
  record.endings_seen = {};
  return record;
}

// The exact writer layout is a two-space indent, one value per line and each array item on its own
// line, with no trailing newline. An empty array stays [] on its key's line, as the second write
// shows.
const char* const SAMPLE_TEXT =
    "{\n"
    "  \"version\": 1,\n"
    "  \"weeks_played\": 3,\n"
    "  \"best_score\": 1250,\n"
    "  \"best_legend\": 42,\n"
    "  \"unlocked_props\": [\n"
    "    \"dove\",\n"
    "    \"milk\"\n"
    "  ],\n"
    "  \"endings_seen\": []\n"
    "}";

}  // namespace

// APPDATA wins whenever it is set, and if it is not an absolute path, including empty, there is no
// folder at all. Otherwise an absolute XDG_DATA_HOME is used, then HOME with .local/share. A
// relative XDG_DATA_HOME is skipped, and a relative HOME leaves no folder.
TEST(SaveFolder, AppdataThenXdgThenHome) {
  {
    EnvVar appdata("APPDATA", "/users/ann/appdata");
    EXPECT_EQ(save_folder(), fs::path("/users/ann/appdata/gantrybell"));
  }
  for (const char* unusable : {"appdata", ""}) {
    EnvVar appdata("APPDATA", unusable);
    EnvVar xdg("XDG_DATA_HOME", "/xdg");
    EXPECT_EQ(save_folder(), std::nullopt) << unusable;  // a set APPDATA is never second-guessed
  }
  // These variables stay set to the end of the test, so each later one tests the next rule down
  // with the earlier ones still in force.
  EnvVar appdata("APPDATA", nullptr);
  {
    EnvVar xdg("XDG_DATA_HOME", "/xdg");
    EXPECT_EQ(save_folder(), fs::path("/xdg/gantrybell"));
  }
  EnvVar xdg("XDG_DATA_HOME", "relative");
  {
    EnvVar home("HOME", "/home/ann");
    EXPECT_EQ(save_folder(), fs::path("/home/ann/.local/share/gantrybell"));
  }
  EnvVar home("HOME", "home/ann");
  EXPECT_EQ(save_folder(), std::nullopt);
}

TEST_F(SaveTest, WritesTheExactLayoutAndReadsItBack) {
  ASSERT_TRUE(write_week(sample()));
  EXPECT_EQ(contents(file()), SAMPLE_TEXT);
  // The temporary file used for writing is gone after a successful write.
  EXPECT_FALSE(fs::exists(folder() / "save.tmp"));
  EXPECT_EQ(load(), sample());

  SaveData full = sample();
  full.unlocked_props = {};
  full.endings_seen = {"cabbaged"};
  ASSERT_TRUE(write_week(full));
  EXPECT_EQ(contents(file()),
            "{\n  \"version\": 1,\n  \"weeks_played\": 3,\n  \"best_score\": 1250,\n"
            "  \"best_legend\": 42,\n  \"unlocked_props\": [],\n  \"endings_seen\": [\n"
            "    \"cabbaged\"\n  ]\n}");
  EXPECT_EQ(load(), full);
}

// Loading accepts an object with keys in any order and extra keys, or a six-value array in field
// order, and drops unknown props. Anything doubtful gives the blank SaveData: a duplicate prop,
// ending or key, a wrong version, a missing or extra value, a wrong type, 3.0 for an integer, an
// out-of-range value, trailing text, bad UTF-8, or broken or empty JSON. An unknown ending rejects
// the file, while an unknown prop is only dropped.
TEST_F(SaveTest, LoadsLenientShapesButDoubtIsBlank) {
  const std::string props_dove_twice = R"("unlocked_props": ["dove", "dove"])";
  struct Case {
    const char* label;
    std::string text;
    SaveData expected;
  };
  const std::string tail = R"("best_legend": 42, "endings_seen": [])";
  const std::vector<Case> cases = {
      {"object", SAMPLE_TEXT, sample()},
      {"array in field order", R"([1, 3, 1250, 42, ["dove", "milk"], []])", sample()},
      {"keys in any order, extra key",
       R"({"comment": "hi", "endings_seen": [], "unlocked_props": ["dove", "milk"],
           "best_legend": 42, "best_score": 1250, "weeks_played": 3, "version": 1} )",
       sample()},
      {"unknown prop dropped",
       R"({"version": 1, "weeks_played": 3, "best_score": 1250, "best_legend": 42,
           "unlocked_props": ["rabbit", "dove", "milk"], "endings_seen": []})",
       sample()},
      {"dove twice",
       R"({"version": 1, "weeks_played": 3, "best_score": 1250, )" + props_dove_twice + ", " +
           tail + "}",
       {}},
      {"negative score",
       R"({"version": 1, "weeks_played": 3, "best_score": -5, "unlocked_props": [], )" + tail + "}",
       {}},
      {"weeks_played twice",
       R"({"version": 1, "weeks_played": 3, "weeks_played": 3, "best_score": 1, "unlocked_props": [], )" +
           tail + "}",
       {}},
      {"version 2", R"([2, 3, 1250, 42, [], []])", {}},
      {"version 0", R"([0, 0, 0, 0, [], []])", {}},
      {"missing key",
       R"({"version": 1, "weeks_played": 3, "best_score": 1, "unlocked_props": []})",
       {}},
      {"string for a number", R"([1, "3", 1250, 42, [], []])", {}},
      {"fraction", R"([1, 3.0, 1250, 42, [], []])", {}},
      {"negative unsigned", R"([1, -3, 1250, 42, [], []])", {}},
      {"past 32 bits", R"([1, 4294967296, 1250, 42, [], []])", {}},
      {"out of range legend", R"([1, 3, 1250, 101, [], []])", {}},
      {"unknown ending", R"([1, 3, 1250, 42, [], ["encore"]])", {}},
      {"ending twice", R"([1, 3, 1250, 42, [], ["cabbaged", "cabbaged"]])", {}},
      {"five values", R"([1, 3, 1250, 42, []])", {}},
      {"trailing text", R"([1, 3, 1250, 42, [], []] x)", {}},
      {"not UTF-8", "[1, 3, 1250, 42, [\"do\xffve\"], []]", {}},
      {"not JSON", "{", {}},
      {"empty", "", {}},
  };
  // SCOPED_TRACE tags any failure in the loop with the case label.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    put(c.text);
    EXPECT_EQ(load(), c.expected);
  }
}

TEST_F(SaveTest, SizeLimitIsTwoHundredThousandBytes) {
  std::string text = R"([1, 3, 1250, 42, ["dove", "milk"], []])";
  // Padded with spaces to exactly 200000 bytes, the file still loads; one byte more and it is
  // treated as blank.
  text.resize(200'000, ' ');
  put(text);
  EXPECT_EQ(load(), sample());
  text.push_back(' ');
  put(text);
  EXPECT_EQ(load(), SaveData{});
}

// A file whose version is an integer above 1, even one too large for 64 bits, loads as blank, and
// a blank record with no finished week may not overwrite it. A non-integer version such as 2.0 or
// 2e0, a non-object or broken JSON is overwritten. A newer file is also overwritten by a record
// with weeks played.
TEST_F(SaveTest, NewerSaveIsNotReplacedByARecordWithoutAFinishedWeek) {
  const SaveData blank_week{};
  for (const char* newer :
       {R"({"version": 2})", R"({"version": 123456789012345678901234567890})"}) {
    SCOPED_TRACE(newer);
    put(newer);
    EXPECT_EQ(load(), SaveData{});
    EXPECT_FALSE(write_week(blank_week));
    // The newer file is left byte for byte as it was.
    EXPECT_EQ(contents(file()), newer);
  }
  // Not an integer version, or not an object: nothing to protect.
  for (const char* other : {R"({"version": 2.0})", R"({"version": 2e0})", "[2]", "{"}) {
    SCOPED_TRACE(other);
    put(other);
    EXPECT_TRUE(write_week(blank_week));
  }
  put(R"({"version": 2})");
  EXPECT_TRUE(write_week(sample()));
  EXPECT_EQ(load(), sample());
}

// Each record here breaks one rule; write_week refuses it, and no save file is created.
TEST_F(SaveTest, RefusesRecordsThatAreNotValid) {
  SaveData record = sample();
  record.version = 2;
  EXPECT_FALSE(write_week(record));
  record = sample();
  record.best_score = -1;
  EXPECT_FALSE(write_week(record));
  record = sample();
  record.unlocked_props = {"rabbit"};
  EXPECT_FALSE(write_week(record));
  EXPECT_FALSE(fs::exists(file()));
}

TEST_F(SaveTest, FailedWriteLeavesThePreviousSaveUntouched) {
  ASSERT_TRUE(write_week(sample()));
  const std::string before = contents(file());
  SaveData next = sample();
  next.weeks_played = 4;

  // save.tmp cannot be created: a folder is in its place.
  fs::create_directories(folder() / "save.tmp" / "blocker");
  EXPECT_FALSE(write_week(next));
  EXPECT_EQ(contents(file()), before);
  // Removing the blocker lets the next step fail only at the rename.
  fs::remove_all(folder() / "save.tmp");

  // The rename fails: save.json is a folder. The written save.tmp is cleaned up.
  fs::remove(file());
  // The blocker inside keeps the folder standing in save.json's place non-empty.
  fs::create_directories(file() / "blocker");
  EXPECT_FALSE(write_week(next));
  EXPECT_FALSE(fs::exists(folder() / "save.tmp"));
  // The folder in save.json's place is left as it was.
  EXPECT_TRUE(fs::is_directory(file()));
}

TEST_F(SaveTest, NeverWritesThroughALinkInPlaceOfTheTemporaryFile) {
  // A file outside the save folder, and a link to where one might be made.
  const fs::path outside = root_ / "elsewhere.txt";
  const fs::path missing = root_ / "not-yet-there.txt";
  fs::create_directories(folder());
  std::ofstream(outside) << "keep me";
  // This runs once with a link to an existing file and once with a link to a missing one. Each
  // pass leaves no save.tmp behind, so creating the link a second time succeeds.
  for (const fs::path& target : {outside, missing}) {
    SCOPED_TRACE(target.string());
    fs::create_symlink(target, folder() / "save.tmp");
    // The write succeeds without following the link: neither target is touched, and save.json ends
    // up a regular file with the usual text.
    ASSERT_TRUE(write_week(sample()));
    EXPECT_EQ(contents(outside), "keep me");
    EXPECT_FALSE(fs::exists(missing));
    EXPECT_TRUE(fs::is_regular_file(fs::symlink_status(file())));
    EXPECT_EQ(contents(file()), SAMPLE_TEXT);
    EXPECT_FALSE(fs::exists(fs::symlink_status(folder() / "save.tmp")));
  }
}

TEST_F(SaveTest, ForgetRemovesBothFilesAndSucceedsWhenNoneExist) {
  // forget reports success even when neither the files nor the folder exist.
  EXPECT_TRUE(forget());  // nothing there, not even the folder
  ASSERT_TRUE(write_week(sample()));
  // This rewrites the same text, then plants a half-written save.tmp that forget must also remove.
  put(SAMPLE_TEXT);
  std::ofstream(folder() / "save.tmp") << "half";
  EXPECT_TRUE(forget());
  EXPECT_FALSE(fs::exists(file()));
  EXPECT_FALSE(fs::exists(folder() / "save.tmp"));
  EXPECT_EQ(load(), SaveData{});
}

// A relative APPDATA gives no save folder. Loading then returns the blank record, writing and
// forgetting report failure, and nothing is created under the working directory.
TEST(SaveWithoutFolder, RelativeAppdataNeverReadsOrWrites) {
  EnvVar appdata("APPDATA", "relative/appdata");
  EXPECT_EQ(load(), SaveData{});
  EXPECT_FALSE(write_week(sample()));
  EXPECT_FALSE(forget());
  EXPECT_FALSE(fs::exists("relative"));
}

// The blank record is valid, but the same record with one week played is not. The upper limits are
// 1000000 weeks, a best score of 10^12, a legend of 100, and the twenty props and four endings
// listed.
TEST(Validate, RangesAndTheBlankRecord) {
  EXPECT_TRUE(validate(SaveData{}));
  SaveData almost_blank;
  almost_blank.weeks_played = 1;
  EXPECT_FALSE(validate(almost_blank));

  SaveData at_limits = sample();
  at_limits.weeks_played = 1'000'000;
  at_limits.best_score = 1'000'000'000'000;
  at_limits.best_legend = 100;
  at_limits.unlocked_props = {"dove",     "milk",    "watch",    "cards",    "token",
                              "turnip",   "candle",  "teapot",   "mirror",   "herring",
                              "flowers",  "cabbage", "musicbox", "squirrel", "sausages",
                              "umbrella", "hat",     "saw",      "key",      "egg"};
  at_limits.endings_seen = {"take-the-bow", "shouldered", "cabbaged", "theatre-closed"};
  EXPECT_TRUE(validate(at_limits));

  // Each pass puts one field just past its limit and leaves the others at theirs, so each failure
  // comes from that field alone.
  for (int field = 0; field < 4; ++field) {
    SaveData over = at_limits;
    if (field == 0) over.weeks_played += 1;
    if (field == 1) over.best_score += 1;
    if (field == 2) over.best_legend += 1;
    if (field == 3) over.version = 2;
    EXPECT_FALSE(validate(over)) << field;
  }
}
