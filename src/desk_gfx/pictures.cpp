// Loading the delivered paintings and preparing the stage, ghost, embers and smoke from them.
#include "desk_gfx/pictures.h"

#include <cmath>

#include "desk_gfx/picture_ops.h"
#include "desk_gfx/pictures_internal.h"
#include "render/canvas/png.h"

namespace fs = std::filesystem;

namespace {

// The prepared sizes of the single pictures.
constexpr uint32_t STAGE_W = 624, STAGE_H = 184;
constexpr uint32_t GHOST_W = 56, GHOST_H = 135;
constexpr uint32_t EMBERS_W = 300, EMBERS_H = 250;
constexpr uint32_t SMOKE_W = 220, SMOKE_H = 270;

// Widens before multiplying so two 32-bit sides cannot wrap: 70000 x 70000 is 4,900,000,000, which
// is past the 32-bit range but fits here.
constexpr uint64_t pixels(uint32_t w, uint32_t h) {
  return uint64_t(w) * h;
}

}  // namespace

// Truncates toward zero, so a cut's corner and size round down: scaled(0.5f, 1001) is 500. The
// size goes through float, which holds whole numbers exactly only up to 2^24.
uint32_t scaled(float factor, uint32_t size) { return uint32_t(std::trunc(factor * float(size))); }

// Checked on the header alone, so the refusal costs nothing.
static std::string too_large_for_use(std::span<const uint8_t> png,
                                     PreparedPixels prepared_pixels) {
  // Reads only the header's claimed size. When that cannot be read, nothing is refused here, and
  // the decoder below reports the real error.
  const std::optional<PngSize> size = png_size(png);
  if (!size) return {};
  const uint64_t decoded = pixels(size->width, size->height);
  // Worked for the stage: 624 x 184 is 114,816 prepared pixels, times 256 is 29,392,896. A 5000 x
  // 5000 source (25,000,000) passes, while 8192 x 8192 (67,108,864) is refused. For the ghost the
  // bound is only 1,935,360, below the free limit, so any source past 4096 x 4096 is refused.
  if (decoded <= PICTURE_FREE_PIXELS ||
      decoded <= prepared_pixels(size->width, size->height) * PICTURE_MAX_SHRINK) {
    return {};
  }
  // Returned to load_delivered, which records it as this asset's problem line.
  return "picture of " + std::to_string(size->width) + " x " + std::to_string(size->height) +
         " pixels is too large for its use";
}

std::optional<Picture> load_accepted_picture(DeliveryReport& report, std::string_view name,
                                             PictureRule rule, PreparedPixels prepared_pixels) {
  // Filled by the decoder callback only when the bytes decode. It stays empty when the size check
  // refuses them or decoding fails.
  std::optional<Picture> picture;
  const DeliveryEntry entry =
      load_delivered(report, name, ".png", [&](std::vector<uint8_t>& bytes) -> std::string {
        if (std::string refused = too_large_for_use(bytes, prepared_pixels); !refused.empty()) {
          return refused;
        }
        PngResult decoded = decode_png(bytes);
        // An empty error would mean success to load_delivered, so a failure without a message gets
        // a text of its own.
        if (!decoded.ok) return decoded.error.empty() ? "not a PNG picture" : decoded.error;
        picture = std::move(decoded.picture);
        return {};
      });
  if (!entry.loaded || !picture) return std::nullopt;
  // WidthOnly accepts any delivery state, including "placeholder", and any height. Standard
  // rejects placeholders and either side under 64.
  if (rule == PictureRule::WidthOnly) {
    if (picture->width < PICTURE_MIN_SIDE) return std::nullopt;
  } else if (entry.state == "placeholder" || picture->width < PICTURE_MIN_SIDE ||
             picture->height < PICTURE_MIN_SIDE) {
    return std::nullopt;
  }
  return picture;
}

// All four fractions are taken of the source's own size, so the same cut lands on the same part of
// a painting at any resolution.
static Picture cut_fraction(const Picture& source, float x, float y, float w, float h) {
  return crop(source, scaled(x, source.width), scaled(y, source.height), scaled(w, source.width),
              scaled(h, source.height));
}

static std::optional<Picture> prepare_stage(DeliveryReport& report) {
  const auto source = load_accepted_picture(report, "m-stage", PictureRule::Standard,
                                            fixed_pixels<pixels(STAGE_W, STAGE_H)>);
  if (!source) return std::nullopt;
  // The fractional cut comes first and is then resampled to the fixed size, so the backdrop is 624
  // x 184 whatever size the source has.
  Picture backdrop = resample(cut_fraction(*source, 0.2f, 0.2f, 0.62f, 0.38f), STAGE_W, STAGE_H);
  recolour(backdrop, 0.42f, 0.55f, {1.18f, 1.0f, 0.78f});
  return backdrop;
}

static std::optional<Picture> prepare_ghost(DeliveryReport& report) {
  const auto source = load_accepted_picture(report, "m-ghost", PictureRule::Standard,
                                            fixed_pixels<pixels(GHOST_W, GHOST_H)>);
  if (!source) return std::nullopt;
  Picture ghost = resample(cut_fraction(*source, 0.3472222f, 0.041666668f, 0.30555558f, 0.7361111f),
                           GHOST_W, GHOST_H);
  recolour(ghost, 0.95f, 0.4f, {0.92f, 0.97f, 1.1f});
  return ghost;
}

static std::optional<Picture> prepare_embers(DeliveryReport& report) {
  const auto source = load_accepted_picture(report, "m-embers", PictureRule::Standard,
                                            fixed_pixels<pixels(EMBERS_W, EMBERS_H)>);
  if (!source) return std::nullopt;
  return resample(cut_fraction(*source, 0.17857143f, 0.0f, 0.6547619f, 0.54761904f), EMBERS_W,
                  EMBERS_H);
}

static std::optional<Picture> prepare_smoke(DeliveryReport& report) {
  const auto source = load_accepted_picture(report, "m-smoke", PictureRule::WidthOnly,
                                            fixed_pixels<pixels(SMOKE_W, SMOKE_H)>);
  if (!source) return std::nullopt;
  Picture cut = cut_fraction(*source, 0.20089285f, 0.08928572f, 0.60267854f, 0.75892854f);
  // The cut is mirrored top to bottom before scaling, so the smoke is drawn upside down relative
  // to the painting.
  flip_vertical(cut);
  Picture smoke = resample(cut, SMOKE_W, SMOKE_H);
  recolour(smoke, 1.0f, 0.25f, {1.0f, 0.98f, 0.95f});
  return smoke;
}

// The steps run in this order, so the report's entries follow it: stage, figure, ghost, embers,
// smoke, props.
PictureSet load_pictures(DeliveryReport& report) {
  PictureSet set;
  // Each step is fenced on its own: one painting that runs the machine out of
  // memory costs only its own pictures, never the start-up.
  const auto guarded = [](auto&& step) {
    // Every exception is swallowed. An assignment like set.ghost = ... never happens when its
    // right side throws, so that field keeps its empty default.
    try {
      step();
    } catch (...) {
    }
  };
  guarded([&] { set.stage_backdrop = prepare_stage(report); });
  guarded([&] { prepare_fennick(report, set); });
  guarded([&] { set.ghost = prepare_ghost(report); });
  guarded([&] { set.embers = prepare_embers(report); });
  guarded([&] { set.smoke = prepare_smoke(report); });
  guarded([&] { prepare_prop_atlas(report, set.prop_pictures); });
  return set;
}

// Stops at the first match. A file named exactly "_OFL.txt" counts too, and the comparison is
// case-sensitive.
bool find_licence_notice(const fs::path& game_folder) {
  static constexpr std::string_view suffix = "_OFL.txt";
  try {
    std::error_code ec;
    fs::directory_iterator it(game_folder / "data", ec);
    // Uses the error_code forms so that a missing folder or a failed step ends the loop instead of
    // throwing. The catch below covers what can still throw, such as the name conversion.
    for (; !ec && it != fs::directory_iterator(); it.increment(ec)) {
      const std::u8string name = it->path().filename().u8string();
      // The UTF-8 bytes of the name are viewed as chars so the suffix test compares bytes.
      const std::string_view text(reinterpret_cast<const char*>(name.data()), name.size());
      if (text.size() >= suffix.size() && text.substr(text.size() - suffix.size()) == suffix) {
        return true;
      }
    }
  } catch (...) {
  }
  return false;
}
