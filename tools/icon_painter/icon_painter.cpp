// Paints the program's icon with the game's own stage: the Great Ambrose
// Fennick's head and top hat against the backcloth, as the stage draws them
// before the week begins, in a gilt frame with rounded corners. The portrait
// is 64 px and grows by whole steps to 128 and 256 px, each pixel a crisp
// block like the game at --scale 2 and 4; 32 px takes the mean of each 2 x 2
// block.
//
//   icon_painter OUT_FOLDER NAME
//
// writes OUT_FOLDER/SIZExSIZE/apps/NAME.png for every size, the layout of an
// icon theme. The same program always paints the same bytes. Exits 1 when a
// file cannot be written.
#include <array>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "render/canvas/png.h"
#include "render/event_memory.h"
#include "render/palette.h"
#include "render/render_state.h"
#include "render/stage/magician.h"
#include "render/stage/stage_view.h"
#include "sim/show.h"
#include "ui/gesture_state.h"

namespace {

constexpr uint64_t SEED = 7;
// Eight seconds into the title: he has finished speaking and strolled in
// front of a pillar, the moon clear of his hat.
constexpr uint32_t FRAMES = 500;
constexpr uint32_t FRAME_MS = 16;

constexpr int32_t PORTRAIT = 64;  // pixels a side
// From his feet to the portrait's top: the hat's crown (144 px up) with room
// above it, his collar at the bottom.
constexpr int32_t ABOVE_FEET = 148;
constexpr float CORNER = 10.0f;  // radius of the rounded corners
constexpr float INK_EDGE = 2.0f;   // the frame: an ink edge, then gilt
constexpr float GILT_EDGE = 4.0f;
constexpr std::array<uint32_t, 3> SIZES = {32, 128, 256};  // beside the portrait's own 64

struct Rgba {
  uint8_t r, g, b, a;
};

// The stage as the house sees it before the week begins, at the chosen moment.
Canvas paint_stage(MagicianPlace& place) {
  Show show = new_show(SEED, SaveData{});
  RenderState state;
  GestureState gesture;
  Canvas canvas = make_canvas();
  for (uint32_t frame = 0; frame < FRAMES; ++frame)
    observe_cues(state, show, uint64_t(frame + 1) * FRAME_MS, tick(show, FRAME_MS));
  draw_stage_view(state, canvas, show, gesture);
  place = magician_place(state.memory, show);
  return canvas;
}

// How far pixel (x, y) lies inside the rounded square of the portrait: below
// 0 outside it, then the frame's ink and gilt, then the picture.
float depth_inside(int32_t x, int32_t y) {
  const auto axis = [](int32_t at) {
    const float centre = float(at) + 0.5f;
    return std::fmax(CORNER - std::fmin(centre, float(PORTRAIT) - centre), 0.0f);
  };
  const float dx = axis(x), dy = axis(y);
  const float corner_depth = CORNER - std::sqrt(dx * dx + dy * dy);
  const auto edge = [](int32_t at) {
    const float centre = float(at) + 0.5f;
    return std::fmin(centre, float(PORTRAIT) - centre);
  };
  return std::fmin(corner_depth, std::fmin(edge(x), edge(y)));
}

Rgba opaque(uint32_t colour) {
  return {uint8_t(colour >> 16), uint8_t(colour >> 8), uint8_t(colour), 255};
}

// The framed 64 px portrait, its corners transparent.
std::vector<Rgba> frame_portrait(const Canvas& stage, const MagicianPlace& place) {
  const int32_t left = int32_t(std::lround(place.x)) - PORTRAIT / 2;
  const int32_t top = int32_t(std::lround(place.feet_y)) - ABOVE_FEET;
  std::vector<Rgba> portrait(size_t(PORTRAIT) * PORTRAIT);
  for (int32_t y = 0; y < PORTRAIT; ++y) {
    for (int32_t x = 0; x < PORTRAIT; ++x) {
      const float depth = depth_inside(x, y);
      Rgba& pixel = portrait[size_t(y) * PORTRAIT + size_t(x)];
      if (depth < 0.0f) {
        pixel = {0, 0, 0, 0};
      } else if (depth < INK_EDGE) {
        pixel = opaque(INK);
      } else if (depth < GILT_EDGE) {
        pixel = opaque(GOLD);
      } else {
        pixel = opaque(stage.pixels[size_t(top + y) * stage.width + size_t(left + x)]);
      }
    }
  }
  return portrait;
}

// The portrait at `size`: whole blocks when larger, the mean of 2 x 2 blocks
// (weighted by their cover, so the corners' clear pixels add no colour) when
// half as large.
Picture at_size(const std::vector<Rgba>& portrait, uint32_t size) {
  Picture picture{std::vector<uint8_t>(size_t(size) * size * 4), size, size};
  for (uint32_t y = 0; y < size; ++y) {
    for (uint32_t x = 0; x < size; ++x) {
      uint8_t* out = &picture.rgba[(size_t(y) * size + x) * 4];
      if (size >= uint32_t(PORTRAIT)) {
        const uint32_t step = size / PORTRAIT;
        const Rgba& in = portrait[size_t(y / step) * PORTRAIT + x / step];
        out[0] = in.r, out[1] = in.g, out[2] = in.b, out[3] = in.a;
        continue;
      }
      uint32_t r = 0, g = 0, b = 0, a = 0;
      for (uint32_t k = 0; k < 4; ++k) {
        const Rgba& in = portrait[size_t(2 * y + k / 2) * PORTRAIT + 2 * x + k % 2];
        r += uint32_t(in.r) * in.a, g += uint32_t(in.g) * in.a, b += uint32_t(in.b) * in.a;
        a += in.a;
      }
      if (a == 0) continue;
      out[0] = uint8_t((r + a / 2) / a), out[1] = uint8_t((g + a / 2) / a);
      out[2] = uint8_t((b + a / 2) / a), out[3] = uint8_t((a + 2) / 4);
    }
  }
  return picture;
}

bool write_icon(const std::filesystem::path& folder, const std::string& name,
                const Picture& picture) {
  const std::string size = std::to_string(picture.width);
  const std::filesystem::path dir = folder / (size + "x" + size) / "apps";
  std::error_code ec;
  std::filesystem::create_directories(dir, ec);
  const std::vector<uint8_t> png = encode_png(picture);
  std::ofstream file(dir / (name + ".png"), std::ios::binary);
  file.write(reinterpret_cast<const char*>(png.data()), std::streamsize(png.size()));
  return !png.empty() && file.good();
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: icon_painter OUT_FOLDER NAME\n");
    return 2;
  }
  MagicianPlace place;
  const Canvas stage = paint_stage(place);
  const std::vector<Rgba> portrait = frame_portrait(stage, place);
  bool written = write_icon(argv[1], argv[2], at_size(portrait, PORTRAIT));
  for (uint32_t size : SIZES) written = write_icon(argv[1], argv[2], at_size(portrait, size)) && written;
  if (!written) {
    std::fprintf(stderr, "icon_painter: could not write the icons into %s\n", argv[1]);
    return 1;
  }
  return 0;
}
