// Keeping layers: the keys, capturing a layer's pixels, and copying them back.
#include "render/kept_layers.h"

#include <algorithm>
#include <optional>

#include "desk_gfx/pictures.h"
#include "text/font.h"

namespace {

constexpr uint32_t BLACK = 0x000000;
constexpr uint32_t WHITE = 0xFFFFFF;

void add_picture(LayerKey& key, const std::optional<Picture>& picture) {
  key.add(picture.has_value());
  if (!picture) return;
  key.add(picture->rgba.data()).add(picture->rgba.size()).add(picture->width).add(picture->height);
}

// A scratch canvas of the drawing canvas's size, all one colour.
void prepare(Canvas& scratch, const Canvas& like, uint32_t colour) {
  if (scratch.width != like.width || scratch.height != like.height ||
      scratch.pixels.size() != like.pixels.size()) {
    scratch.width = like.width;
    scratch.height = like.height;
    scratch.pixels.assign(like.pixels.size(), colour);
    return;
  }
  std::fill(scratch.pixels.begin(), scratch.pixels.end(), colour);
}

// The layer drawn over black and over white, as the pixels it painted; false
// when some pixel came out differently on the two (the layer blends).
bool capture(KeptLayers& kept, const Canvas& canvas, LayerDrawing draw, PaintedPixels& painted) {
  prepare(kept.over_black, canvas, BLACK);
  prepare(kept.over_white, canvas, WHITE);
  draw(kept.over_black);
  draw(kept.over_white);
  painted.runs.clear();
  painted.colours.clear();
  painted.width = canvas.width;
  painted.height = canvas.height;
  const uint32_t* black = kept.over_black.pixels.data();
  const uint32_t* white = kept.over_white.pixels.data();
  const size_t n = kept.over_black.pixels.size();
  size_t start = 0;  // of the run being gathered, while painting
  bool painting = false;
  const auto close_run = [&](size_t end) {
    if (!painting) return;
    painted.runs.push_back(
        {uint32_t(start), uint32_t(end - start), uint32_t(painted.colours.size())});
    painted.colours.insert(painted.colours.end(), black + start, black + end);
    painting = false;
  };
  for (size_t i = 0; i < n; ++i) {
    if (black[i] == white[i]) {
      if (!painting) start = i;
      painting = true;
    } else if (black[i] == BLACK && white[i] == WHITE) {
      close_run(i);
    } else {
      return false;
    }
  }
  close_run(n);
  return true;
}

void copy_back(const PaintedPixels& painted, Canvas& canvas) {
  uint32_t* out = canvas.pixels.data();
  const uint32_t* colours = painted.colours.data();
  for (const PaintedPixels::Run& run : painted.runs) {
    std::memcpy(out + run.at, colours + run.from, size_t(run.length) * sizeof(uint32_t));
  }
}

}  // namespace

void LayerKey::put(const void* data, size_t n) {
  if (full_ || n > CAPACITY - size_) {
    full_ = true;
    return;
  }
  std::memcpy(bytes_.data() + size_, data, n);
  size_ += uint32_t(n);
}

LayerKey& LayerKey::add_text(std::string_view text) {
  add(text.size());
  put(text.data(), text.size());
  return *this;
}

LayerKey& LayerKey::add_fonts(const FontSet& fonts) {
  for (const std::optional<Font>& font : fonts.fonts) {
    add(font.has_value());
    if (!font) continue;
    add(font->atlas.rgba.data()).add(font->atlas.rgba.size()).add(font->glyphs.data());
    add(font->glyphs.size()).add(font->ascent).add(font->line_height).add(font->aa);
  }
  return *this;
}

LayerKey& LayerKey::add_pictures(const PictureSet& pictures) {
  add_picture(*this, pictures.stage_backdrop);
  for (const std::optional<Picture>& pose : pictures.fennick_poses) add_picture(*this, pose);
  add_picture(*this, pictures.fennick_shade);
  add_picture(*this, pictures.fennick_head);
  add_picture(*this, pictures.ghost);
  add_picture(*this, pictures.embers);
  add_picture(*this, pictures.smoke);
  for (const std::optional<Picture>& prop : pictures.prop_pictures) add_picture(*this, prop);
  return *this;
}

void draw_kept(KeptLayers& kept, KeptLayerId id, Canvas& canvas, const LayerKey& key,
               LayerDrawing draw) {
  if (!kept.enabled) {
    draw(canvas);
    return;
  }
  KeptLayer& layer = kept.layers[size_t(id)];
  const bool same = layer.seen && layer.key == key && layer.painted.width == canvas.width &&
                    layer.painted.height == canvas.height;
  if (!same) {
    // A new key: drawn plainly; kept from the next frame on if it holds.
    layer.key = key;
    layer.seen = true;
    layer.state = KeptLayer::State::Fresh;
    layer.painted.width = canvas.width;
    layer.painted.height = canvas.height;
    draw(canvas);
    return;
  }
  if (layer.state == KeptLayer::State::Fresh) {
    layer.state = capture(kept, canvas, draw, layer.painted) ? KeptLayer::State::Kept
                                                              : KeptLayer::State::Blending;
  }
  if (layer.state == KeptLayer::State::Kept) {
    copy_back(layer.painted, canvas);
  } else {
    draw(canvas);
  }
}
