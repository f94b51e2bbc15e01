// The font baker: what it writes loads through the game's own loader, its
// glyphs are FreeType's, and bad fonts are refused with nothing written.
#include "tools/font_baker/bake.h"

#include <gtest/gtest.h>
#include <sys/wait.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <sstream>

#include "../support/temp_folder.h"
#include "main/delivery/delivery.h"
#include "render/canvas/png.h"

namespace fs = std::filesystem;

namespace {

// The one pixel size used both to bake and to set up FreeType for comparison, so the two sets of
// metrics match.
constexpr int32_t TEXT_PIXELS = 20;

// Reads the whole file as bytes. For a missing file the stream fails and the result is empty,
// which the program test relies on when skipping the truncated case.
std::string read_text(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

// The rows of every glyph of the bitmap test font: a 4 x 6 box with a bar.
constexpr uint8_t BOX_ROWS[6] = {0xF0, 0x90, 0x90, 0xF0, 0x90, 0x90};

// An 8-pixel BDF bitmap font with the box glyph at each of `codes`.
std::string bdf_font(const std::vector<uint32_t>& codes) {
  // An 8-pixel face with ascent 6 and descent 2. Each glyph has a 4 x 6 box drawn from its
  // baseline and advances 5 pixels.
  std::string text =
      "STARTFONT 2.1\n"
      "FONT -gantrybell-box-medium-r-normal--8-80-75-75-c-50-iso10646-1\n"
      "SIZE 8 75 75\nFONTBOUNDINGBOX 5 8 0 -2\n"
      "STARTPROPERTIES 5\nPIXEL_SIZE 8\nFONT_ASCENT 6\nFONT_DESCENT 2\n"
      "CHARSET_REGISTRY \"ISO10646\"\nCHARSET_ENCODING \"1\"\nENDPROPERTIES\n";
  // BDF requires the CHARS count to match the number of STARTCHAR blocks that follow.
  text += "CHARS " + std::to_string(codes.size()) + "\n";
  for (uint32_t code : codes) {
    text += "STARTCHAR c" + std::to_string(code) + "\nENCODING " + std::to_string(code) +
            "\nSWIDTH 625 0\nDWIDTH 5 0\nBBX 4 6 0 0\nBITMAP\n";
    for (uint8_t row : BOX_ROWS) {
      char hex[4];
      // Two hex digits, a newline and the terminating NUL fill the four bytes exactly.
      std::snprintf(hex, sizeof hex, "%02X\n", row);
      text += hex;
    }
    text += "ENDCHAR\n";
  }
  return text + "ENDFONT\n";
}

// The baked glyph's rectangle of atlas alpha, row by row.
std::vector<uint8_t> atlas_alpha(const Font& font, uint32_t code) {
  // `uv` holds x, y, width and height in atlas pixels. Alpha is byte 3 of each RGBA pixel, and the
  // index is computed in 64 bits.
  const Glyph& g = font.glyphs[font.code_map[code]];
  std::vector<uint8_t> alpha;
  for (uint64_t y = g.uv[1]; y < g.uv[1] + g.uv[3]; ++y) {
    for (uint64_t x = g.uv[0]; x < g.uv[0] + g.uv[2]; ++x)
      alpha.push_back(font.atlas.rgba[(y * font.atlas.width + x) * 4 + 3]);
  }
  return alpha;
}

class RealFont : public ::testing::Test {
 protected:
  void SetUp() override {
    // Skipped when the build names no test font or the named file is absent.
    if (std::string(TEST_FONT_FILE).empty() || !fs::exists(TEST_FONT_FILE))
      GTEST_SKIP() << "no DejaVu Serif on this machine (fonts-dejavu-core)";
  }
};

TEST_F(RealFont, BakedFaceLoadsThroughTheGamesLoader) {
  const BakeResult result = bake_font(TEST_FONT_FILE, TEXT_PIXELS);
  ASSERT_TRUE(result.baked) << result.error;
  TempFolder game;
  // An empty string means the write succeeded.
  ASSERT_EQ(write_baked(*result.baked, game.path(), Face::Text), "");
  // A manifest listing the two baked files, so `open_delivery` can find them under the request id.
  game.write(std::string(MANIFEST_NAME),
             R"({"requests": [{"id": "ui-text", "files": ["ui-text.png", "ui-text.json"]}]})");

  std::vector<std::string> written;
  for (const auto& entry : fs::directory_iterator(game.path()))
    written.push_back(entry.path().filename().string());
  std::sort(written.begin(), written.end());
  // Exactly the two baked files and the manifest, sorted by name, with nothing else in the folder.
  EXPECT_EQ(written, (std::vector<std::string>{"desk-delivery.json", "ui-text.json",
                                               "ui-text.png"}));  // no temporary left

  DeliveryReport report = open_delivery(game.path());
  const FontResult loaded = load_font(report, "ui-text");
  ASSERT_TRUE(loaded.font) << loaded.error;
  EXPECT_TRUE(report.problems.empty());
  EXPECT_TRUE(loaded.font->aa);
  EXPECT_EQ(loaded.font->glyphs.size(), FONT_GLYPH_COUNT);
  // The atlas survives the round trip through the written PNG unchanged.
  EXPECT_EQ(loaded.font->atlas, result.baked->atlas);
}

// Metrics, advances, bearings and coverage are FreeType's own for the same
// size and load flags, including a descender, an accent and the empty space.
TEST_F(RealFont, GlyphsAreFreeTypesOwn) {
  const BakeResult result = bake_font(TEST_FONT_FILE, TEXT_PIXELS);
  ASSERT_TRUE(result.baked) << result.error;
  const FontResult decoded =
      decode_font(encode_png(result.baked->atlas), result.baked->description);
  ASSERT_TRUE(decoded.font) << decoded.error;
  const Font& font = *decoded.font;

  FT_Library library = nullptr;
  FT_Face face = nullptr;
  ASSERT_EQ(FT_Init_FreeType(&library), 0);
  ASSERT_EQ(FT_New_Face(library, TEST_FONT_FILE, 0, &face), 0);
  ASSERT_EQ(FT_Set_Pixel_Sizes(face, 0, TEXT_PIXELS), 0);
  // FreeType size metrics are 26.6 fixed point, so dividing by 64 truncates to whole pixels.
  EXPECT_EQ(font.ascent, face->size->metrics.ascender / 64);
  EXPECT_EQ(font.line_height, face->size->metrics.height / 64);
  for (uint32_t code : {uint32_t('A'), uint32_t('g'), 233u, uint32_t(' ')}) {
    SCOPED_TRACE(code);
    ASSERT_EQ(FT_Load_Char(face, code, BAKE_LOAD_FLAGS), 0);
    const FT_GlyphSlot slot = face->glyph;
    const Glyph& g = font.glyphs[font.code_map[code]];
    // The advance is rounded rather than truncated: 736 (11.5 px) becomes (736 + 32) / 64 = 12,
    // while 704 stays 11.
    EXPECT_EQ(g.advance, (slot->advance.x + 32) / 64);
    EXPECT_EQ(g.bearing_x, slot->bitmap_left);
    // FreeType measures `bitmap_top` upward from the baseline, so it is negated for a downward y
    // axis.
    EXPECT_EQ(g.bearing_y, -slot->bitmap_top);
    ASSERT_EQ(g.uv[2], slot->bitmap.width);
    ASSERT_EQ(g.uv[3], slot->bitmap.rows);
    std::vector<uint8_t> coverage;
    for (uint32_t row = 0; row < slot->bitmap.rows; ++row) {
      // Rows are `pitch` bytes apart, which may exceed the width, so each row is copied
      // separately.
      const uint8_t* line = slot->bitmap.buffer + ptrdiff_t(row) * slot->bitmap.pitch;
      coverage.insert(coverage.end(), line, line + slot->bitmap.width);
    }
    EXPECT_EQ(atlas_alpha(font, code), coverage);
  }
  FT_Done_Face(face);
  FT_Done_FreeType(library);
}

TEST(BitmapFont, OneBitGlyphsBecomeFullCoverage) {
  TempFolder folder;
  const fs::path file = folder.write("box.bdf", bdf_font(game_codes()));
  const BakeResult result = bake_font(file, 8);
  ASSERT_TRUE(result.baked) << result.error;
  const FontResult decoded =
      decode_font(encode_png(result.baked->atlas), result.baked->description);
  ASSERT_TRUE(decoded.font) << decoded.error;
  std::vector<uint8_t> box;
  for (uint8_t row : BOX_ROWS) {
    // The top bit is the leftmost pixel: 0xF0 gives 255, 255, 255, 255 and 0x90 gives 255, 0, 0,
    // 255.
    for (int col = 0; col < 4; ++col) box.push_back((row >> (7 - col)) & 1 ? 255 : 0);
  }
  EXPECT_EQ(atlas_alpha(*decoded.font, 'A'), box);
  // The advance comes from the BDF's DWIDTH of 5.
  EXPECT_EQ(decoded.font->glyphs[decoded.font->code_map['A']].advance, 5);
}

// The program itself, as the delivery script runs it: a bad font is refused
// with a message naming the fault, a non-zero exit and an untouched folder.
TEST(BakerProgram, RefusesBadFontsAndWritesNothing) {
  TempFolder folder;
  std::vector<uint32_t> most = game_codes();
  // Removing one code leaves exactly one character missing, which the expected message names.
  most.erase(std::find(most.begin(), most.end(), 173u));  // the soft hyphen
  const std::string dejavu = read_text(TEST_FONT_FILE);
  // "size too small" and "size not a number" reuse the box.bdf that the "no such size" case
  // writes, so these cases must stay in this order. Font faults exit with 1 and bad arguments with
  // 2.
  const struct Case {
    const char* what;
    fs::path font;
    const char* size;
    int exit_code;
    std::string message;
  } cases[] = {
      {"missing", folder.path() / "nowhere.ttf", "20", 1, "nowhere.ttf: no such file"},
      {"garbage", folder.write("junk.ttf", "this is not a font at all"), "20", 1,
       "junk.ttf is not a font file FreeType can read"},
      {"truncated", folder.write("cut.ttf", dejavu.substr(0, dejavu.size() / 3)), "20", 1, ""},
      {"a glyph short", folder.write("short.bdf", bdf_font(most)), "8", 1,
       "short.bdf lacks 1 of the 191 characters the game draws: U+00AD"},
      {"only capitals", folder.write("caps.bdf", bdf_font({'A', 'B'})), "8", 1,
       "lacks 189 of the 191 characters the game draws: U+0020, U+0021, U+0022, U+0023, "
       "U+0024, U+0025, U+0026, U+0027, ..."},
      {"no such size", folder.write("box.bdf", bdf_font(game_codes())), "30", 1,
       "box.bdf cannot be set to 30 px"},
      {"size too small", folder.path() / "box.bdf", "3", 1, "pixel size 3 is outside 4 to 256"},
      {"size not a number", folder.path() / "box.bdf", "8px", 2, "usage: font_baker"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Without the real font, `dejavu` is empty and there is nothing to truncate.
    if (std::string(c.what) == "truncated" && dejavu.empty()) continue;
    const fs::path out = folder.path() / "out";
    const fs::path err = folder.path() / "stderr";
    const std::string command = std::string(FONT_BAKER) + " '" + c.font.string() + "' " + c.size +
                                " Text '" + out.string() + "' 2>'" + err.string() + "' >/dev/null";
    const int status = std::system(command.c_str());
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), c.exit_code);
    const std::string message = read_text(err);
    // An empty expected message is found in any output, so the truncated case checks only the exit
    // code and the absent output.
    EXPECT_NE(message.find(c.message), std::string::npos) << message;
    // A refused bake must never create the output folder.
    EXPECT_FALSE(fs::exists(out));
  }
}

}  // namespace
