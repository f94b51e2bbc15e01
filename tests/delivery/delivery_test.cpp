// Game folder, manifest lookups, path safety and the loader pattern.
#include "main/delivery/delivery.h"

#include <gtest/gtest.h>

#include "../support/temp_folder.h"

namespace fs = std::filesystem;

namespace {

// Writes the manifest under MANIFEST_NAME before calling open_delivery, so the report is built
// from that text.
DeliveryReport with_manifest(const TempFolder& folder, std::string_view manifest) {
  folder.write(std::string(MANIFEST_NAME), manifest);
  return open_delivery(folder.path());
}

// This decoder stub returns an empty string. The LoaderPattern test shows that a non-empty return
// becomes the problem "id: text", so empty is how a decoder reports success.
std::string accept_all(std::vector<uint8_t>&) { return {}; }

}  // namespace

// An explicit string is used as given, even when it is relative, and an empty string gives an
// empty path. With no override, the parent of the program path is used (/opt/g/gantrybell gives
// /opt/g). A bare program name with no folder, or no program path at all, gives an empty path.
TEST(GameFolder, ResolutionOrder) {
  EXPECT_EQ(resolve_game_folder(std::string("rel/dir"), fs::path("/opt/g/gantrybell")), "rel/dir");
  EXPECT_EQ(resolve_game_folder(std::string(""), fs::path("/opt/g/gantrybell")), fs::path());
  EXPECT_EQ(resolve_game_folder(std::nullopt, fs::path("/opt/g/gantrybell")), "/opt/g");
  EXPECT_EQ(resolve_game_folder(std::nullopt, fs::path("gantrybell")), fs::path());
  EXPECT_EQ(resolve_game_folder(std::nullopt, std::nullopt), fs::path());
  // The real program path: this test binary's own folder.
  const fs::path here = resolve_game_folder(std::nullopt);
  ASSERT_FALSE(here.empty());
  // The one-argument form must land on the running binary's own folder, so the binary's file name,
  // read from /proc/self/exe, has to exist there.
  EXPECT_TRUE(fs::exists(here / fs::read_symlink("/proc/self/exe").filename()));
}

// The current folder wins only when it alone holds desk-delivery.json. With no manifest in either
// folder, or one in both, the program folder is chosen, and each label is compared word for word.
TEST(GameFolder, SelfTestPrefersProgramFolderUnlessOnlyCurrentHasManifest) {
  TempFolder program, current;
  SelfTestFolder chosen = resolve_self_test_folder(program.path(), current.path());
  EXPECT_EQ(chosen.folder, program.path());
  EXPECT_EQ(chosen.label, "files next to the program");

  current.write("desk-delivery.json", "{}");
  chosen = resolve_self_test_folder(program.path(), current.path());
  EXPECT_EQ(chosen.folder, current.path());
  EXPECT_EQ(chosen.label, "files from the current folder (none next to the program)");

  program.write("desk-delivery.json", "{}");
  chosen = resolve_self_test_folder(program.path(), current.path());
  EXPECT_EQ(chosen.folder, program.path());
  EXPECT_EQ(chosen.label, "files next to the program");
}

TEST(Manifest, UnreadableManifestsAreSilentAndEveryLookupFallsBack) {
  TempFolder folder;
  const std::string oversized(MANIFEST_MAX_BYTES + 1, ' ');
  const std::vector<std::pair<const char*, std::string>> cases = {
      {"missing", ""},
      {"not UTF-8", "{\"requests\": [{\"id\": \"m-stage\", \"files\": [\"\xff.png\"]}]}"},
      {"too large", oversized},
      {"an array", "[{\"id\": \"m-stage\", \"files\": [\"m-stage.png\"]}]"},
  };
  for (const auto& [label, text] : cases) {
    SCOPED_TRACE(label);
    std::error_code ec;
    // The error_code overload keeps the first, "missing" case from throwing when there is no file
    // to remove.
    fs::remove(folder.path() / MANIFEST_NAME, ec);
    if (std::string_view(label) != "missing") folder.write("desk-delivery.json", text);
    DeliveryReport report = open_delivery(folder.path());
    // Only "an array" parses as JSON, so it alone leaves a manifest value, yet none of the four
    // cases adds a problem when the folder is opened.
    EXPECT_EQ(report.manifest.has_value(), std::string_view(label) == "an array");
    EXPECT_TRUE(report.problems.empty());

    EXPECT_FALSE(load_delivered(report, "m-stage", ".png", accept_all).loaded);
    EXPECT_FALSE(load_delivered(report, "m-snd-crank", ".ogg", accept_all).loaded);
    EXPECT_FALSE(load_delivered(report, "ui-text", ".json", accept_all).loaded);
    // Each failed lookup adds one problem line in call order; the ".json" lookup keeps its dot in
    // the message while png and ogg do not.
    EXPECT_EQ(report.problems,
              (std::vector<std::string>{"m-stage: no png delivered", "m-snd-crank: no ogg delivered",
                                        "ui-text: no .json delivered"}));
    // Each load_delivered call adds one entry, giving three here; only the first entry's state is
    // checked.
    ASSERT_EQ(report.entries.size(), 3u);
    EXPECT_EQ(report.entries[0].state, "missing");
    EXPECT_EQ(report.delivered_count, 0u);
  }
}

TEST(Manifest, MalformedJsonIsOneProblemLine) {
  TempFolder folder;
  const DeliveryReport report = with_manifest(folder, "{\"requests\": [");
  EXPECT_FALSE(report.manifest.has_value());
  ASSERT_EQ(report.problems.size(), 1u);
  // rfind(prefix, 0) == 0 is a starts-with test, because the parser's own message that follows is
  // not fixed.
  EXPECT_EQ(report.problems[0].rfind("desk-delivery.json: ", 0), 0u);
  EXPECT_GT(report.problems[0].size(), std::string("desk-delivery.json: ").size());
}

TEST(FindFile, FirstMatchingRequestOnlyAndExactSuffix) {
  TempFolder folder;
  const DeliveryReport report = with_manifest(folder, R"({
    "requests": [
      "not an object",
      {"id": 7, "files": ["wrong.png"]},
      {"id": "m-stage", "files": [3, "m-stage.json", "art/m-stage.png", "art/m-stage-2.png"]},
      {"id": "m-ghost", "files": ["m-ghost.PNG"]},
      {"id": "m-ghost", "files": ["m-ghost.png"]},
      {"id": "m-smoke", "files": "m-smoke.png"},
      {"id": "m-smoke", "files": ["m-smoke.png"]},
      {"id": "M-embers", "files": ["m-embers.png"]}
    ]})");
  // The number 3 and "m-stage.json" are passed over for ".png", and the first ".png" name wins
  // over art/m-stage-2.png.
  EXPECT_EQ(find_file(report, "m-stage", ".png"), "art/m-stage.png");
  EXPECT_EQ(find_file(report, "m-stage", ".json"), "m-stage.json");
  EXPECT_EQ(find_file(report, "m-ghost", ".png"), std::nullopt);  // a.PNG is not a .png
  // The first m-smoke request holds a string, not a list, of files, yet it still decides the
  // lookup, so the valid second request is never reached.
  EXPECT_EQ(find_file(report, "m-smoke", ".png"), std::nullopt);  // the first request rules
  EXPECT_EQ(find_file(report, "m-embers", ".png"), std::nullopt); // ids are case-sensitive
  EXPECT_EQ(find_file(report, "m-stage", ".ogg"), std::nullopt);
  // A name with "/" is its own path, manifest or not.
  EXPECT_EQ(find_file(report, "art/x.png", ".png"), "art/x.png");
  EXPECT_EQ(find_file(DeliveryReport{}, "art/x.png", ".png"), "art/x.png");
}

// Each rejected path returns nullopt and leaves exactly one problem naming the path. Even
// "art/..", which ends at the folder itself, is refused. The explicit length 15 keeps "\0/../y"
// inside the last string, which a plain C-string literal would cut at the NUL.
TEST(InsideFolder, RejectsEscapesWithTheExactProblem) {
  const std::vector<std::string> rejected = {
      "../x.png", "C:/x.png", "c:x.png", "/x.png", "\\x.png", "//server/share/x.png",
      "\\\\server\\share\\x.png", "art/../../x.png", "art/..", "art\\..\\..\\x.png",
      std::string("art/x.png\0/../y", 15)};
  for (const std::string& path : rejected) {
    SCOPED_TRACE(path);
    DeliveryReport report;
    report.game_folder = "/games/gantrybell";
    EXPECT_EQ(inside_folder(report, path), std::nullopt);
    EXPECT_EQ(report.problems,
              std::vector<std::string>{path + ": path must stay inside the game folder"});
  }
}

// "." components are dropped and "x..png" is not treated as a parent step. With an empty game
// folder the result stays relative, and nothing is reported.
TEST(InsideFolder, AcceptsPlainAndDotComponents) {
  DeliveryReport report;
  report.game_folder = "/games/gantrybell";
  EXPECT_EQ(inside_folder(report, "./art/x.png"), fs::path("/games/gantrybell/art/x.png"));
  EXPECT_EQ(inside_folder(report, "art/./x..png"), fs::path("/games/gantrybell/art/x..png"));
  report.game_folder.clear();
  EXPECT_EQ(inside_folder(report, "./m-stage.png"), fs::path("m-stage.png"));
  EXPECT_TRUE(report.problems.empty());
}

TEST(LoaderPattern, StatesProblemsAndCount) {
  TempFolder folder;
  folder.write("art/good.png", "GOOD");
  folder.write("art/held.png", "HELD");
  folder.write("art/bad.png", "BAD");
  DeliveryReport report = with_manifest(folder, R"({
    "requests": [
      {"id": "good", "files": ["./art/good.png"]},
      {"id": "held", "files": ["art/held.png"]},
      {"id": "bad", "files": ["art/bad.png"]},
      {"id": "gone", "files": ["art/gone.png"]},
      {"id": "outside", "files": ["../outside.png"]}
    ],
    "files": [
      {"path": "art/held.png", "state": "placeholder"},
      {"path": "./art/good.png", "state": 3},
      {"path": "art/held.png", "state": "final"}
    ]})");
  // This lambda fails only 3-byte content: "BAD" fails, while "GOOD" and "HELD" (4 bytes) pass.
  const auto decode = [](std::vector<uint8_t>& bytes) -> std::string {
    return bytes.size() == 3 ? "not a picture" : "";
  };
  // good's state entry is the number 3, not a string, and the result is still "final"; held has
  // two entries and the first one, "placeholder", wins.
  EXPECT_EQ(load_delivered(report, "good", ".png", decode).state, "final");
  EXPECT_EQ(load_delivered(report, "held", ".png", decode).state, "placeholder");
  // A decode failure, an absent file and an escaping path all end in the same "missing" state.
  EXPECT_EQ(load_delivered(report, "bad", ".png", decode).state, "missing");
  EXPECT_EQ(load_delivered(report, "gone", ".png", decode).state, "missing");
  EXPECT_EQ(load_delivered(report, "outside", ".png", decode).state, "missing");
  // Read straight from the folder by a name with "/", not listed anywhere.
  const auto direct = read_delivered(report, "art/good.png", ".png");
  ASSERT_TRUE(direct.has_value());
  EXPECT_EQ(std::string(direct->begin(), direct->end()), "GOOD");

  // Three problems in call order: the decoder's text, a read failure for gone whose wording after
  // the id is not fixed, and the escape, which names the path rather than the id.
  ASSERT_EQ(report.problems.size(), 3u);
  EXPECT_EQ(report.problems[0], "bad: not a picture");
  EXPECT_EQ(report.problems[1].rfind("gone: ", 0), 0u);
  EXPECT_EQ(report.problems[2], "../outside.png: path must stay inside the game folder");
  // Six entries come from five loads plus the direct read, and delivered_count 3 is good, held and
  // that direct read.
  ASSERT_EQ(report.entries.size(), 6u);
  EXPECT_EQ(report.entries[0].path, "./art/good.png");
  EXPECT_EQ(report.entries[3].path, "art/gone.png");
  EXPECT_FALSE(report.entries[3].loaded);
  EXPECT_EQ(report.delivered_count, 3u);
}

// No manifest is written, so the "./" names are read straight from the folder. The lone 0xe9 byte
// fails the UTF-8 check with fixed text, while broken syntax carries a parser message. Only
// ok.json is counted as delivered.
TEST(LoaderPattern, DeliveredJsonNeedsUtf8AndValidSyntax) {
  TempFolder folder;
  folder.write("ok.json", R"({"a": [1, 2]})");
  folder.write("broken.json", R"({"a": )");
  folder.write("latin1.json", "{\"a\": \"caf\xe9\"}");
  DeliveryReport report = open_delivery(folder.path());
  ASSERT_TRUE(read_delivered_json(report, "./ok.json").has_value());
  EXPECT_EQ(read_delivered_json(report, "./broken.json"), std::nullopt);
  EXPECT_EQ(read_delivered_json(report, "./latin1.json"), std::nullopt);
  ASSERT_EQ(report.problems.size(), 2u);
  EXPECT_EQ(report.problems[0].rfind("./broken.json: ", 0), 0u);
  EXPECT_EQ(report.problems[1], "./latin1.json: not UTF-8 text");
  EXPECT_EQ(report.delivered_count, 1u);
}

// One valid string mixing 2-, 3- and 4-byte sequences must pass, and each literal in the loop is a
// separate malformed sequence that must be refused on its own.
TEST(Utf8, StrictDecoding) {
  EXPECT_TRUE(is_utf8("plain \xc3\xa9 \xe2\x82\xac \xf0\x9f\x8e\xa9"));
  for (const char* bad : {"\xc0\xaf", "\xe0\x80\xaf", "\xed\xa0\x80", "\xf4\x90\x80\x80",
                          "\xc3", "\x80", "\xff"}) {
    EXPECT_FALSE(is_utf8(bad)) << bad;
  }
}
