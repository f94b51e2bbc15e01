// Rendering the game's character set with FreeType, packing the atlas, and
// writing the description the game's font loader reads.
#include "tools/font_baker/bake.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <memory>
#include <nlohmann/json.hpp>
#include <system_error>
#include <vector>

#include "render/canvas/png.h"

namespace fs = std::filesystem;

namespace {

constexpr uint32_t PADDING = 1;       // clear pixels right of and below each glyph
constexpr uint32_t WIDTH_STEP = 16;   // atlas widths are multiples of this
constexpr size_t MISSING_LISTED = 8;  // codes named in the missing-glyph message
constexpr uint8_t WHITE = 255;

std::string code_name(uint32_t code) {
  char text[16];
  std::snprintf(text, sizeof text, "U+%04X", unsigned(code));
  return text;
}

struct LibraryCloser {
  void operator()(FT_Library library) const { FT_Done_FreeType(library); }
};
struct FaceCloser {
  void operator()(FT_Face face) const { FT_Done_Face(face); }
};
using LibraryHandle = std::unique_ptr<std::remove_pointer_t<FT_Library>, LibraryCloser>;
using FaceHandle = std::unique_ptr<std::remove_pointer_t<FT_Face>, FaceCloser>;

// One rendered glyph before packing: its coverage rows, tightly stored.
struct Rendered {
  uint32_t code = 0;
  uint32_t width = 0;
  uint32_t height = 0;
  std::vector<uint8_t> coverage;
  int32_t advance = 0;
  int32_t bearing_x = 0;
  int32_t bearing_y = 0;
  uint64_t x = 0;  // place in the atlas, set by packing
  uint64_t y = 0;
};

// The bitmap FreeType left in the glyph slot as 0..255 coverage; gray and
// one-bit (bitmap fonts) bitmaps are understood, colour ones are not.
bool copy_coverage(const FT_Bitmap& bitmap, Rendered& out) {
  out.width = bitmap.width;
  out.height = bitmap.rows;
  out.coverage.assign(size_t(out.width) * out.height, 0);
  if (out.coverage.empty()) return true;  // the space and its kin
  const bool gray = bitmap.pixel_mode == FT_PIXEL_MODE_GRAY;
  if (!gray && bitmap.pixel_mode != FT_PIXEL_MODE_MONO) return false;
  const int levels = bitmap.num_grays > 1 ? bitmap.num_grays - 1 : 1;
  for (uint32_t row = 0; row < out.height; ++row) {
    const uint8_t* src = bitmap.buffer + ptrdiff_t(row) * bitmap.pitch;
    uint8_t* dst = out.coverage.data() + size_t(row) * out.width;
    if (gray) {
      for (uint32_t col = 0; col < out.width; ++col) dst[col] = uint8_t(src[col] * 255 / levels);
    } else {
      for (uint32_t col = 0; col < out.width; ++col)
        dst[col] = (src[col / 8] >> (7 - col % 8)) & 1 ? 255 : 0;
    }
  }
  return true;
}

// Rows of glyphs in code order, each row as tall as its tallest glyph. Returns
// the atlas size.
std::pair<uint32_t, uint32_t> pack(std::vector<Rendered>& glyphs) {
  uint64_t area = 0;
  uint32_t widest = 0;
  for (const Rendered& g : glyphs) {
    area += uint64_t(g.width + PADDING) * (g.height + PADDING);
    widest = std::max(widest, g.width + PADDING);
  }
  const auto side = uint32_t(std::ceil(std::sqrt(double(area))));
  const uint32_t width = std::max(widest, (side + WIDTH_STEP - 1) / WIDTH_STEP * WIDTH_STEP);
  uint32_t x = 0, y = 0, row_height = 0;
  for (Rendered& g : glyphs) {
    if (g.width == 0 || g.height == 0) continue;  // drawn from nowhere: uv stays 0, 0
    if (x + g.width + PADDING > width) {
      x = 0;
      y += row_height;
      row_height = 0;
    }
    g.x = x;
    g.y = y;
    x += g.width + PADDING;
    row_height = std::max(row_height, g.height + PADDING);
  }
  return {width, std::max<uint32_t>(1, y + row_height)};
}

Picture paint_atlas(const std::vector<Rendered>& glyphs, uint32_t width, uint32_t height) {
  Picture atlas;
  atlas.width = width;
  atlas.height = height;
  atlas.rgba.assign(size_t(width) * height * 4, WHITE);
  for (size_t i = 3; i < atlas.rgba.size(); i += 4) atlas.rgba[i] = 0;
  for (const Rendered& g : glyphs) {
    for (uint32_t row = 0; row < g.height; ++row) {
      for (uint32_t col = 0; col < g.width; ++col) {
        const size_t at = ((g.y + row) * width + g.x + col) * 4 + 3;
        atlas.rgba[at] = g.coverage[size_t(row) * g.width + col];
      }
    }
  }
  return atlas;
}

// The description with one glyph per line, so a person can read it.
std::string describe(const std::vector<Rendered>& glyphs, int32_t ascent, int32_t line_height,
                     uint32_t width, uint32_t height) {
  nlohmann::ordered_json header;
  header["schema"] = "desk.font/1";
  header["ascent"] = ascent;
  header["lineHeight"] = line_height;
  header["atlasSize"] = {width, height};
  header["aa"] = true;
  std::string text = header.dump();
  text.pop_back();  // reopen the object for the glyph list
  text += ",\"glyphs\":[\n";
  for (size_t i = 0; i < glyphs.size(); ++i) {
    const Rendered& g = glyphs[i];
    nlohmann::ordered_json glyph;
    glyph["code"] = g.code;
    glyph["uv"] = {g.x, g.y, g.width, g.height};
    glyph["advance"] = g.advance;
    glyph["bearingX"] = g.bearing_x;
    glyph["bearingY"] = g.bearing_y;
    text += "  " + glyph.dump() + (i + 1 < glyphs.size() ? ",\n" : "\n");
  }
  return text + "]}\n";
}

std::string missing_glyphs_message(const fs::path& font_file,
                                   const std::vector<uint32_t>& missing) {
  std::string text = font_file.string() + " lacks " + std::to_string(missing.size()) + " of the " +
                     std::to_string(FONT_GLYPH_COUNT) + " characters the game draws: ";
  for (size_t i = 0; i < missing.size() && i < MISSING_LISTED; ++i) {
    if (i > 0) text += ", ";
    text += code_name(missing[i]);
  }
  if (missing.size() > MISSING_LISTED) text += ", ...";
  return text;
}

bool write_file(const fs::path& path, const void* data, size_t size) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(static_cast<const char*>(data), std::streamsize(size));
  out.close();
  return bool(out);
}

// FreeType and the face, open while the glyphs render.
struct OpenFace {
  LibraryHandle library;
  FaceHandle face;
};

// Opens the font at `pixel_size` with every game code present, or says why not.
std::string open_face(const fs::path& font_file, int32_t pixel_size, OpenFace& open) {
  const std::string name = font_file.string();
  if (pixel_size < BAKE_MIN_PIXELS || pixel_size > BAKE_MAX_PIXELS) {
    return "pixel size " + std::to_string(pixel_size) + " is outside " +
           std::to_string(BAKE_MIN_PIXELS) + " to " + std::to_string(BAKE_MAX_PIXELS);
  }
  std::error_code ec;
  if (!fs::is_regular_file(font_file, ec)) return "cannot read " + name + ": no such file";
  FT_Library library = nullptr;
  if (FT_Init_FreeType(&library) != 0) return "FreeType could not start";
  open.library.reset(library);
  FT_Face face = nullptr;
  if (FT_New_Face(library, name.c_str(), 0, &face) != 0)
    return name + " is not a font file FreeType can read";
  open.face.reset(face);
  if (FT_Select_Charmap(face, FT_ENCODING_UNICODE) != 0)
    return name + " has no Unicode character map";
  std::vector<uint32_t> missing;
  for (uint32_t code : game_codes()) {
    if (FT_Get_Char_Index(face, code) == 0) missing.push_back(code);
  }
  if (!missing.empty()) return missing_glyphs_message(font_file, missing);
  if (FT_Set_Pixel_Sizes(face, 0, FT_UInt(pixel_size)) != 0)
    return name + " cannot be set to " + std::to_string(pixel_size) + " px";
  return {};
}

// Every game code rendered, in code order, with FreeType's advance and bearings.
std::string render_glyphs(FT_Face face, const std::string& name, std::vector<Rendered>& glyphs) {
  const std::vector<uint32_t> codes = game_codes();
  glyphs.assign(codes.size(), {});
  for (size_t i = 0; i < codes.size(); ++i) {
    Rendered& g = glyphs[i];
    g.code = codes[i];
    if (FT_Load_Char(face, g.code, BAKE_LOAD_FLAGS) != 0 || !copy_coverage(face->glyph->bitmap, g))
      return name + " cannot render " + code_name(g.code) + " as a grey bitmap";
    g.advance = int32_t((face->glyph->advance.x + 32) >> 6);
    g.bearing_x = face->glyph->bitmap_left;
    g.bearing_y = -face->glyph->bitmap_top;
  }
  return {};
}

}  // namespace

std::vector<uint32_t> game_codes() {
  std::vector<uint32_t> codes;
  for (uint32_t c = 32; c <= 126; ++c) codes.push_back(c);
  for (uint32_t c = 160; c <= 255; ++c) codes.push_back(c);
  return codes;
}

std::optional<Face> face_by_name(std::string_view name) {
  constexpr std::string_view NAMES[FACE_COUNT] = {"Bill", "BillSmall", "BillLarge", "Text"};
  for (size_t i = 0; i < FACE_COUNT; ++i) {
    if (name == NAMES[i]) return Face(i);
  }
  return std::nullopt;
}

BakeResult bake_font(const fs::path& font_file, int32_t pixel_size) {
  BakeResult result;
  OpenFace open;
  result.error = open_face(font_file, pixel_size, open);
  if (!result.error.empty()) return result;
  std::vector<Rendered> glyphs;
  result.error = render_glyphs(open.face.get(), font_file.string(), glyphs);
  if (!result.error.empty()) return result;

  // FreeType has already rounded a scalable font's ascender up and its line
  // height to whole pixels; the shifts only drop the zero fraction.
  const FT_Size_Metrics& metrics = open.face->size->metrics;
  const auto ascent = int32_t((metrics.ascender + 63) >> 6);
  const auto line_height = std::max<int32_t>(1, int32_t((metrics.height + 32) >> 6));
  const auto [width, height] = pack(glyphs);
  BakedFont baked{paint_atlas(glyphs, width, height),
                  describe(glyphs, ascent, line_height, width, height)};

  // The game's own loader is the judge: never hand out what it would refuse.
  const FontResult check = decode_font(encode_png(baked.atlas), baked.description);
  if (!check.font) {
    result.error = "the baked font fails the game's validation: " + check.error;
    return result;
  }
  result.baked = std::move(baked);
  return result;
}

std::string write_baked(const BakedFont& baked, const fs::path& folder, Face face) {
  const std::vector<uint8_t> png = encode_png(baked.atlas);
  if (png.empty()) return "the atlas could not be encoded as PNG";
  std::error_code ec;
  fs::create_directories(folder, ec);
  const std::string base(face_base_name(face));
  const fs::path png_path = folder / (base + ".png");
  const fs::path json_path = folder / (base + ".json");
  const fs::path png_tmp = folder / (base + ".png.tmp");
  const fs::path json_tmp = folder / (base + ".json.tmp");
  const bool written = write_file(png_tmp, png.data(), png.size()) &&
                       write_file(json_tmp, baked.description.data(), baked.description.size());
  if (written) {
    fs::rename(png_tmp, png_path, ec);
    if (!ec) fs::rename(json_tmp, json_path, ec);
  }
  if (!written || ec) {
    std::error_code ignored;
    fs::remove(png_tmp, ignored);
    fs::remove(json_tmp, ignored);
    return "cannot write " + base + " into " + folder.string() +
           (ec ? ": " + ec.message() : std::string());
  }
  return {};
}
