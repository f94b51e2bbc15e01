// Layers kept from frame to frame as the pixels they paint.
//
// Most of a frame is the same as the frame before: the scenery, the boxes and
// their spectators, the shelves, the machines at rest, the sheets. A kept
// layer is a piece of drawing whose inputs are written out as a key; while the
// key stays the same, the pixels the drawing painted are copied back instead
// of drawing it again. The pixels are captured by drawing the layer twice,
// over a black and over a white canvas: a pixel that comes out the same on
// both was painted without regard to what lay beneath, and the layer is kept
// as those pixels. A layer that blends over what lies beneath (a glow, a
// darkening) comes out differently on the two, and is simply drawn every
// frame. So a kept layer can only be wrong if its key leaves out an input.
#pragma once

#include <array>
#include <bit>
#include <cstdint>
#include <cstring>
#include <string_view>
#include <type_traits>
#include <vector>

#include "render/canvas/canvas.h"

struct FontSet;
struct PictureSet;

// The inputs of a layer as bytes, compared byte for byte. Floats go in as
// their bits, texts as their length and bytes. Built on the stack every frame:
// a key that outgrows it is marked full and never matches.
class LayerKey {
 public:
  template <typename T>
  LayerKey& add(const T& value) {
    static_assert(std::is_arithmetic_v<T> || std::is_enum_v<T> || std::is_pointer_v<T>,
                  "keys hold plain values (no padding bytes)");
    if constexpr (std::is_same_v<T, float>) {
      return add(std::bit_cast<uint32_t>(value));
    } else if constexpr (std::is_same_v<T, bool>) {
      return add(uint8_t(value));
    } else {
      put(&value, sizeof value);
      return *this;
    }
  }
  LayerKey& add_text(std::string_view text);
  // Which fonts and pictures are drawn with: their storage and sizes. Fonts
  // and pictures never change in place once drawing has begun.
  LayerKey& add_fonts(const FontSet& fonts);
  LayerKey& add_pictures(const PictureSet& pictures);

  bool operator==(const LayerKey& other) const {
    return !full_ && !other.full_ && size_ == other.size_ &&
           std::memcmp(bytes_.data(), other.bytes_.data(), size_) == 0;
  }

 private:
  void put(const void* data, size_t n);

  static constexpr size_t CAPACITY = 768;
  std::array<uint8_t, CAPACITY> bytes_;
  uint32_t size_ = 0;
  bool full_ = false;
};

// The pixels a layer painted: runs of canvas pixels and their colours.
struct PaintedPixels {
  struct Run {
    uint32_t at;      // canvas pixel index
    uint32_t length;  // pixels
    uint32_t from;    // index into colours
  };
  std::vector<Run> runs;
  std::vector<uint32_t> colours;
  uint32_t width = 0;  // the canvas they were painted on
  uint32_t height = 0;
};

// Every layer that is kept, one slot each. A layer drawn in pieces (around the
// glows between them) takes a slot per piece.
enum class KeptLayerId : uint8_t {
  StageScenery,
  Proscenium,
  Boxes,
  BillBoard,
  FloorAndFuse,
  ShelvesFirst,
  ShelvesLast = ShelvesFirst + 2,  // three pieces around the slots' lights
  SlotTooltip,
  StationsFirst,
  StationsLast = StationsFirst + 5,  // a piece from each target light on
  SabotageFirst,
  SabotageLast = SabotageFirst + 2,  // the three devices
  SabotageLabelFirst,
  SabotageLabelLast = SabotageLabelFirst + 2,
  TrickCard,
  NightCard,
  TitleSheet,
  NightEndCard,
  NightEndButton,
  EndingSheet,
  EndingButton,
  Credits,
};
constexpr size_t KEPT_LAYER_COUNT = size_t(KeptLayerId::Credits) + 1;

struct KeptLayer {
  enum class State : uint8_t {
    Fresh,     // the key is new this frame: drawn, nothing kept yet
    Kept,      // painted holds the key's pixels
    Blending,  // the layer blends over what lies beneath: drawn every frame
  };
  LayerKey key;
  bool seen = false;  // key holds the inputs of an earlier frame
  State state = State::Fresh;
  PaintedPixels painted;
};

// The kept layers of one render state, and the two canvases layers are
// captured on. With `enabled` false every layer is drawn every frame, exactly
// as without any keeping: the reference the kept frames are tested against.
struct KeptLayers {
  bool enabled = true;
  std::array<KeptLayer, KEPT_LAYER_COUNT> layers;
  Canvas over_black;
  Canvas over_white;
};

// A drawing of a layer onto a given canvas, without owning it (no allocation).
class LayerDrawing {
 public:
  template <typename Draw>
    requires(!std::is_same_v<std::remove_cvref_t<Draw>, LayerDrawing>)
  explicit LayerDrawing(Draw& draw)
      : context_(&draw), call_([](void* c, Canvas& canvas) { (*static_cast<Draw*>(c))(canvas); }) {}
  void operator()(Canvas& canvas) const { call_(context_, canvas); }

 private:
  void* context_;
  void (*call_)(void*, Canvas&);
};

// Draws one layer. While `key` matches the key of the frame before, the layer
// is captured once and then copied; a new key draws it and remembers the key.
// `draw` paints the layer on the canvas it is given and must depend on
// nothing but what the key holds (and the canvas's size). Allocates only when
// a layer is first captured or grows.
void draw_kept(KeptLayers& kept, KeptLayerId id, Canvas& canvas, const LayerKey& key,
               LayerDrawing draw);

template <typename Draw>
void draw_kept(KeptLayers& kept, KeptLayerId id, Canvas& canvas, const LayerKey& key,
               Draw&& draw) {
  draw_kept(kept, id, canvas, key, LayerDrawing(draw));
}
