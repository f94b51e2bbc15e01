// Font descriptions and atlases: reading, validation order, code map, delivered-file lookups.
#include "text/font.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <random>
#include <regex>

#include "main/delivery/delivery.h"
#include "support/alloc_counter.h"
#include "test_fonts.h"

using nlohmann::json;
using namespace test_fonts;

namespace {

// Serialises the description with dump() and pairs it with the diagonal atlas PNG unless other
// bytes are passed, so most cases vary only the JSON text.
FontResult decode(const json& description, const std::vector<uint8_t>& png = diagonal_png()) {
  return decode_font(png, description.dump());
}

bool has_position(const std::string& error) {
  // The regex is anchored with $, so the line and column must be the last thing in the message,
  // not just somewhere inside it.
  return std::regex_search(error, std::regex(" at line [0-9]+ column [0-9]+$"));
}

TEST(FontLoading, DiagonalFontLoadsWithItsCodeMap) {
  const FontResult result = decode(diagonal_description());
  ASSERT_TRUE(result.font) << result.error;
  const Font& font = *result.font;
  EXPECT_FALSE(font.aa);  // absent means false
  EXPECT_EQ(font.ascent, 2);
  EXPECT_EQ(font.line_height, 3);
  // 95 codes from 32 to 126 plus 96 codes from 160 to 255 give 191 glyphs.
  EXPECT_EQ(font.glyphs.size(), 191u);
  EXPECT_EQ(font.atlas, diagonal_atlas());
  // Glyphs are stored in code order from 32, so 'A' (65) sits at index 33.
  EXPECT_EQ(font.code_map['A'], 'A' - 32);
  // 233 comes after the 95 ASCII glyphs and is 73 past 160, so its index is 95 + 73 = 168, which
  // equals 233 - 65.
  EXPECT_EQ(font.code_map[233], 233 - 65);  // "é" has its own glyph
  EXPECT_EQ(font.code_map['?'], QUESTION_GLYPH);
  // 0, 9 and 10 are below 32, while 127 and 159 fall in the gap between the two ranges, so none
  // has a glyph and all share the question-mark glyph.
  for (uint32_t code : {0u, 9u, 10u, 127u, 159u})
    EXPECT_EQ(font.code_map[code], QUESTION_GLYPH) << code;
}

// Each case changes the good description and names the message it must give.
TEST(FontLoading, ValidationMessagesInOrder) {
  // Errors are compared as whole strings, so in a description with several faults, the order of
  // the checks decides which message comes back.
  const std::string header(FONT_HEADER_ERROR), set(FONT_GLYPH_SET_ERROR), glyph(FONT_GLYPH_ERROR);
  const struct Case {
    const char* what;
    std::function<void(json&)> change;
    std::string error;  // empty: loads
  } cases[] = {
      {"other version", [](json& d) { d["schema"] = "desk.font/2"; }, header},
      {"other case", [](json& d) { d["schema"] = "DESK.FONT/1"; }, header},
      {"atlas one row short",
       [](json& d) {
         // The description claims three rows but the PNG has two, so the declared atlasSize must
         // match the decoded picture.
         d["atlasSize"] = {2, 3};
       },
       header},
      {"lineHeight 0", [](json& d) { d["lineHeight"] = 0; }, header},
      {"aa given", [](json& d) { d["aa"] = true; }, ""},
      {"code 127 added",
       [](json& d) {
         // Copies the glyph at index 94 (code 126), renumbers it 127 and inserts it right after.
         // The codes are still ascending but 127 is outside the set, so the set must be exactly
         // the expected codes.
         json extra = d["glyphs"][94];
         extra["code"] = 127;
         d["glyphs"].insert(d["glyphs"].begin() + 95, extra);
       },
       set},
      {"Latin-1 first",
       [](json& d) {
         // Putting the 96 Latin-1 glyphs before the 95 ASCII ones keeps every code but changes
         // their order, and that is refused too.
         json g = json::array();
         for (size_t i = 95; i < 191; ++i) g.push_back(d["glyphs"][i]);
         for (size_t i = 0; i < 95; ++i) g.push_back(d["glyphs"][i]);
         d["glyphs"] = g;
       },
       set},
      {"one missing", [](json& d) { d["glyphs"].erase(d["glyphs"].begin() + 40); }, set},
      {"glyph set before glyphs",
       [](json& d) {
         // The bad advance is set on index 0 before index 5 is erased, so it survives. Getting the
         // set error rather than the glyph error shows the set is checked before individual
         // glyphs.
         d["glyphs"][0]["advance"] = -1;
         d["glyphs"].erase(5);
       },
       set},
      {"advance -1", [](json& d) { d["glyphs"][7]["advance"] = -1; }, glyph},
      {"advance 4097", [](json& d) { d["glyphs"][7]["advance"] = 4097; }, glyph},
      {"advance 4096", [](json& d) { d["glyphs"][7]["advance"] = 4096; }, ""},
      {"bearingY -H - 1", [](json& d) { d["glyphs"][7]["bearingY"] = -3; }, glyph},
      {"bearingY +H", [](json& d) { d["glyphs"][7]["bearingY"] = 2; }, ""},
      {"bearingX W + 1", [](json& d) { d["glyphs"][7]["bearingX"] = -3; }, glyph},
      {"rectangle past the right edge",
       [](json& d) {
         // uv reads as x, y, width, height: 1 + 2 = 3 passes the atlas width of 2.
         d["glyphs"][7]["uv"] = {1, 0, 2, 2};
       },
       glyph},
      {"rectangle sum overflows",
       [](json& d) {
         // x + width would wrap to 1 in 64-bit unsigned arithmetic; the case requires the
         // rectangle to be refused anyway.
         d["glyphs"][7]["uv"] = {UINT64_MAX, 0, 2, 2};
       },
       glyph},
      {"rectangle ends on the bottom edge",
       [](json& d) {
         // y + height = 1 + 1 = 2 equals the atlas height, so a rectangle ending exactly on the
         // edge counts as inside.
         d["glyphs"][7]["uv"] = {0, 1, 1, 1};
       },
       ""},
  };
  // Each case starts from a fresh description, so changes never accumulate. A font must be present
  // exactly when the expected error is empty.
  for (const Case& c : cases) {
    json description = diagonal_description();
    c.change(description);
    const FontResult result = decode(description);
    EXPECT_EQ(result.error, c.error) << c.what;
    EXPECT_EQ(result.font.has_value(), c.error.empty()) << c.what;
  }
}

// The positional form is schema, ascent, lineHeight, atlasSize, aa, glyphs, with each glyph given
// as code, uv, advance, bearingX, bearingY.
TEST(FontLoading, RecordsAsArraysLoadTheSameFont) {
  json description = diagonal_description();
  json glyphs = json::array();
  for (const json& g : description["glyphs"]) {
    glyphs.push_back({g["code"], g["uv"], g["advance"], g["bearingX"], g["bearingY"]});
  }
  const json as_array = {description["schema"],
                         description["ascent"],
                         description["lineHeight"],
                         description["atlasSize"],
                         false,
                         glyphs};
  const FontResult result = decode(as_array);
  ASSERT_TRUE(result.font) << result.error;
  // The reference is the same font loaded from the object form, so equal code maps and equal uv
  // for glyph 33 ('A') show that both forms decode alike.
  const Font expected = diagonal_font();
  EXPECT_EQ(result.font->glyphs.size(), expected.glyphs.size());
  EXPECT_EQ(result.font->code_map, expected.code_map);
  EXPECT_EQ(result.font->glyphs[33].uv, expected.glyphs[33].uv);
  // Objects inside the array form are fine too; extra fields are ignored.
  json mixed = as_array;
  // Slot 5 holds the glyphs. Object-form glyphs go there, and glyph 3 gains an unknown field.
  mixed[5] = description["glyphs"];
  mixed[5][3]["kerning"] = {1, 2, 3};
  EXPECT_TRUE(decode(mixed).font);
}

TEST(FontLoading, UnreadableDescriptionsGiveTheReadersMessageWithPosition) {
  const auto changed = [](const std::function<void(json&)>& change) {
    json d = diagonal_description();
    change(d);
    return d.dump();
  };
  const std::string good = diagonal_description().dump();
  const struct {
    const char* what;
    std::string text;
    const char* mentions;
  } cases[] = {
      {"repeated field", "{\"ascent\":5,\n  \"ascent\":5," + good.substr(1),
       "duplicate field `ascent` at line 2 column"},
      {"repeated field in a glyph", "[\"desk.font/1\",2,3,[2,2],false,[{\"code\":1,\"code\":2}]]",
       "duplicate field `code`"},
      {"trailing content", good + "\n x", "at line 2 column"},
      {"second document", good + good, "at line 1 column"},
      {"wrong type", changed([](json& d) { d["ascent"] = "2"; }),
       "invalid type: string \"2\", expected i32"},
      {"float for integer", changed([](json& d) { d["ascent"] = 2.0; }),
       "invalid type: floating point"},
      {"aa null", changed([](json& d) { d["aa"] = nullptr; }),
       "invalid type: null, expected a boolean"},
      {"missing field", changed([](json& d) { d.erase("schema"); }), "missing field `schema`"},
      {"missing glyph field", changed([](json& d) { d["glyphs"][3].erase("uv"); }),
       "missing field `uv`"},
      {"ascent too large", changed([](json& d) { d["ascent"] = 2147483648ll; }), "invalid value"},
      {"negative code", "[\"desk.font/1\",2,3,[2,2],false,[[-1,[0,0,2,2],3,0,-2]]]",
       "invalid value: integer `-1`, expected u32"},
      {"short Metrics array", "[\"desk.font/1\",2,3,[2,2],false]", "invalid length 5"},
      {"atlasSize of three", "[\"desk.font/1\",2,3,[2,2,2],false,[]]", "invalid length 3"},
      {"a number", "17", "invalid type: integer `17`"},
      {"not JSON", "font please", "syntax error"},
      {"empty", "", "syntax error"},
  };
  for (const auto& c : cases) {
    const FontResult result = decode_font(diagonal_png(), c.text);
    EXPECT_FALSE(result.font) << c.what;
    // Even syntax errors and empty input must end with a position.
    EXPECT_TRUE(has_position(result.error)) << c.what << ": " << result.error;
    EXPECT_NE(result.error.find(c.mentions), std::string::npos) << c.what << ": " << result.error;
  }
}

// Broken descriptions nested thousands deep, or with one enormous key over many
// values, are refused like any other, at a cost in proportion to their size.
TEST(FontLoading, DeepOrLongKeyedDescriptionsCostMemoryInProportion) {
  // After the closing bracket is appended at use, this becomes an array of 5001 zeros.
  std::string wide = "[0";
  for (int i = 0; i < 5000; ++i) wide += ",0";
  // The first text nests 20000 arrays under glyphs (40011 characters). The second puts a
  // 20000-character key over the wide array (30008 characters).
  const std::string texts[] = {
      "{\"glyphs\":" + std::string(20000, '[') + std::string(20000, ']') + "}",
      "{\"" + std::string(20000, 'k') + "\":" + wide + "]}",
  };
  for (const std::string& text : texts) {
    const uint64_t before = heap_bytes();
    const FontResult result = decode_font(diagonal_png(), text);
    // The growth in heap_bytes() across one decode must stay under 1000 bytes per input character,
    // about 40 MB for the first text.
    const uint64_t used = heap_bytes() - before;
    EXPECT_FALSE(result.font);
    EXPECT_TRUE(has_position(result.error)) << result.error;
    // The first 12 characters tell the two texts apart in a failure message.
    EXPECT_LT(used, 1000 * text.size()) << text.substr(0, 12);
  }
}

TEST(FontLoading, DescriptionIsReadBeforeTheAtlas) {
  const std::vector<uint8_t> broken_png = {0x89, 'P', 'N', 'G', 1, 2, 3};
  // Both inputs are broken, yet the message carries a JSON position, so the description fails
  // first.
  const FontResult both_bad = decode_font(broken_png, "{");
  EXPECT_TRUE(has_position(both_bad.error)) << both_bad.error;
  const FontResult bad_png = decode(diagonal_description(), broken_png);
  EXPECT_FALSE(bad_png.font);
  EXPECT_FALSE(bad_png.error.empty());
  // A good description with unreadable PNG bytes still fails, but not with the header message kept
  // for a size mismatch.
  EXPECT_NE(bad_png.error, FONT_HEADER_ERROR);
}

// A game folder with a manifest, removed afterwards.
class DeliveredFonts : public ::testing::Test {
 protected:
  void SetUp() override {
    // A random suffix keeps concurrent runs apart. The fonts subfolder is created here because
    // write() only opens files.
    folder_ = std::filesystem::temp_directory_path() /
              ("gantrybell-fonts-" + std::to_string(std::random_device{}()));
    std::filesystem::create_directories(folder_ / "fonts");
  }
  void TearDown() override {
    std::error_code ec;
    // The error_code overload keeps TearDown from throwing if removal fails.
    std::filesystem::remove_all(folder_, ec);
  }
  void write(const std::string& relative, const std::string& bytes) {
    // The temporary stream writes in binary mode and is flushed and closed at the end of the
    // statement.
    std::ofstream(folder_ / relative, std::ios::binary)
        .write(bytes.data(), std::streamsize(bytes.size()));
  }
  void write(const std::string& relative, const std::vector<uint8_t>& bytes) {
    write(relative, std::string(bytes.begin(), bytes.end()));
  }
  std::filesystem::path folder_;
};

TEST_F(DeliveredFonts, EachFaceIsLookedUpAndRecorded) {
  json requests = json::array();
  for (const char* base : {"ui-bill", "ui-bill-small", "ui-bill-large", "ui-text"}) {
    const std::string name(base);
    requests.push_back(
        {{"id", name}, {"files", {"fonts/" + name + ".png", "fonts/" + name + ".json"}}});
  }
  // Requests are listed as ui-bill, ui-bill-small, ui-bill-large, ui-text, each naming the png
  // before the json.
  write("desk-delivery.json", json{{"requests", requests}}.dump());
  // Text is good; Bill fails its header; BillSmall has no atlas; BillLarge no description.
  write("fonts/ui-text.png", diagonal_png());
  write("fonts/ui-text.json", diagonal_description().dump());
  json bad = diagonal_description();
  // lineHeight 0 draws the header error, as in the validation cases.
  bad["lineHeight"] = 0;
  write("fonts/ui-bill.png", diagonal_png());
  write("fonts/ui-bill.json", bad.dump());
  write("fonts/ui-bill-small.json", diagonal_description().dump());
  write("fonts/ui-bill-large.png", diagonal_png());

  DeliveryReport report = open_delivery(folder_);
  // load_fonts receives the report, and the checks below read problems and entries from it
  // afterwards.
  const FontSet fonts = load_fonts(report);
  EXPECT_FALSE(fonts.fonts[size_t(Face::Bill)]);
  EXPECT_FALSE(fonts.fonts[size_t(Face::BillSmall)]);
  EXPECT_FALSE(fonts.fonts[size_t(Face::BillLarge)]);
  ASSERT_TRUE(fonts.fonts[size_t(Face::Text)]);
  EXPECT_EQ(font_count(fonts), 1u);

  // Problems follow manifest order. The missing-atlas message includes the full path that was
  // tried.
  const std::vector<std::string> want_problems = {
      "ui-bill: invalid font schema or atlas size",
      "ui-bill-small: cannot open " + (folder_ / "fonts/ui-bill-small.png").string() +
          ": no such file"};
  ASSERT_GE(report.problems.size(), 3u);
  EXPECT_EQ(report.problems[0], want_problems[0]);
  EXPECT_EQ(report.problems[1], want_problems[1]);
  EXPECT_NE(report.problems[2].find("ui-bill-large: "), std::string::npos);
  // Lookups in order: png, json per face; BillSmall stops at its missing atlas.
  std::vector<std::pair<std::string, bool>> entries;
  for (const DeliveryEntry& e : report.entries) entries.push_back({e.name, e.loaded});
  // ui-bill's description exists but fails, so it is recorded false. ui-bill-small records one
  // false entry for its absent png, and ui-bill-large a false entry for its absent json.
  const std::vector<std::pair<std::string, bool>> want = {
      {"ui-bill", true},       {"ui-bill", false},       {"ui-bill-small", false},
      {"ui-bill-large", true}, {"ui-bill-large", false}, {"ui-text", true},
      {"ui-text", true}};
  EXPECT_EQ(entries, want);
}

TEST_F(DeliveredFonts, NoManifestMeansNoFonts) {
  DeliveryReport report = open_delivery(folder_);
  EXPECT_EQ(font_count(load_fonts(report)), 0u);
  // Even without a manifest every face is looked up, ui-bill first.
  EXPECT_EQ(report.problems.front(), "ui-bill: no png delivered");
}

}  // namespace
