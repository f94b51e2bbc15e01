// font_baker: bakes one delivered face of the game from a font file.
//
//   font_baker FONT_FILE PIXEL_SIZE FACE OUT_FOLDER
//
// FACE is Bill, BillSmall, BillLarge or Text; the atlas and description go to
// OUT_FOLDER as that face's "<base>.png" and "<base>.json". Nothing is written
// unless every glyph rendered and the result passed the game's validation.
#include <charconv>
#include <cstdio>
#include <string>
#include <string_view>

#include "tools/font_baker/bake.h"

namespace {

constexpr int EXIT_USAGE = 2;

int fail(const std::string& message) {
  std::fprintf(stderr, "font_baker: %s\n", message.c_str());
  return 1;
}

bool parse_size(std::string_view text, int32_t& size) {
  const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), size);
  return ec == std::errc() && end == text.data() + text.size();
}

}  // namespace

int main(int argc, char** argv) {
  int32_t size = 0;
  const std::optional<Face> face = argc == 5 ? face_by_name(argv[3]) : std::nullopt;
  if (argc != 5 || !parse_size(argv[2], size) || !face) {
    std::fprintf(stderr,
                 "usage: font_baker FONT_FILE PIXEL_SIZE FACE OUT_FOLDER\n"
                 "  FACE is Bill, BillSmall, BillLarge or Text\n");
    return EXIT_USAGE;
  }
  const BakeResult result = bake_font(argv[1], size);
  if (!result.baked) return fail(result.error);
  if (const std::string error = write_baked(*result.baked, argv[4], *face); !error.empty())
    return fail(error);
  const Picture& atlas = result.baked->atlas;
  std::printf("%s: %s at %d px, atlas %u x %u\n", std::string(face_base_name(*face)).c_str(),
              argv[1], int(size), unsigned(atlas.width), unsigned(atlas.height));
  return 0;
}
