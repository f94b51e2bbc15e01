// Layers kept from frame to frame as the pixels they paint.
//
// Most of a frame is the same as the frame before: the scenery, the boxes and
// their spectators, the shelves, the machines at rest, the sheets. A kept
// layer is a piece of drawing whose inputs are written out as a key; while the
// key stays the same, the pixels the drawing painted are copied back instead
// of drawing it again. The pixels are captured by drawing the layer twice,
// over a black and over a white canvas: a pixel that comes out the same on
// both was painted without regard to what lay beneath, and is kept as its
// colour. A pixel that comes out differently was blended over what lay
// beneath (a lamp's light spilling past a box): the layer is then drawn once
// more on the frame itself, and what lay beneath each such pixel is kept with
// what it became; while what lies beneath stays the same, so does the result.
// A layer whose blends cover too much, or keep meeting something new beneath,
// is simply drawn every frame. So a kept layer can only be wrong if its key
// leaves out an input.
#pragma once

#include <array>
#include <bit>
#include <cstdint>
#include <cstring>
#include <span>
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

// The pixels a layer painted: runs painted whatever lay beneath, with their
// colours (long runs of one colour as that colour: filled, not copied), and
// runs it blended over what lay beneath, with the pixels found there and what
// the layer made of them the last time it was drawn.
struct PaintedPixels {
  struct Run {
    uint32_t at;      // canvas pixel index
    uint32_t length;  // pixels
    uint32_t from;    // index into colours, or into beneath and blended; a fill's colour
  };
  std::vector<Run> runs;
  std::vector<uint32_t> colours;
  std::vector<Run> fills;
  std::vector<Run> blend_runs;
  std::vector<uint32_t> beneath;
  std::vector<uint32_t> blended;
  // Where beneath and blended hold pixels of one frame: the parts of the
  // frames drawn since the capture, the latest last (a part drawn again
  // moves to the end, the earliest is forgotten when there is no room).
  std::array<Rect, 4> noted;
  uint8_t noted_count = 0;
  uint32_t width = 0;  // the canvas they were painted on
  uint32_t height = 0;
};

// Where a layer drew in the frames it was drawn in, for finding the part of
// a frame that changed: a layer whose inputs held changed nothing by itself.
struct DrawnPlace {
  Patches box;            // what it drew on with its inputs of the frame drawn_in
  Patches next;           // what it draws on this frame
  uint32_t drawn_in = 0;  // the frame it was last drawn in (0: none yet)
  uint32_t measured_in = 0;
};

// Every layer that is kept, one slot each. A layer drawn in pieces (around the
// glows between them) takes a slot per piece.
enum class KeptLayerId : uint8_t {
  StageScenery,
  Proscenium,
  FootlightHousings,
  Boxes,
  BillBoard,
  FloorAndFuse,
  ShelvesFirst,
  ShelvesLast = ShelvesFirst + 2,  // three pieces around the slots' lights
  SlotTooltip,
  StationsFirst,
  StationsLast = StationsFirst + 5,  // one for each station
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
  // Drawn every frame, but keyed: while their inputs hold they change no pixel
  // by themselves.
  CellarRoom,
  SheetDarkening,
};
constexpr size_t KEPT_LAYER_COUNT = size_t(KeptLayerId::SheetDarkening) + 1;

struct KeptLayer {
  enum class State : uint8_t {
    Fresh,     // drawn, nothing kept yet
    Kept,      // painted holds the key's pixels
    Blending,  // the layer blends widely, or over what keeps changing: drawn every frame
  };
  LayerKey key;
  bool seen = false;  // key holds the inputs of an earlier frame
  State state = State::Fresh;
  // A capture costs a few memsets of the canvas, so a key is captured only
  // once it has held for `patience` frames; a capture thrown away soon after
  // doubles the patience, one that serves a long time resets it.
  uint8_t held = 0;      // frames the key has held while fresh; frames of rest left while blending
  uint8_t patience = 1;
  uint8_t misses = 0;    // frames running that found something new beneath a blend
  uint32_t copies = 0;   // frames the capture has served
  PaintedPixels painted;
  DrawnPlace place;
};

// A light whose place, size, colour and strength never change.
struct SteadyLight {
  float cx, cy, r;
  uint32_t colour;
  float strength;
};

// Steady lights over a scene that may change beneath them, kept row by row
// and, within a row, light by light: a row whose pixels beneath the lights
// are as they were is copied whole; in a row that changed, each light keeps
// what lay beneath its part of the row and what it made of it, and only the
// lights whose part changed are lit afresh (a figure walking past relights
// only the rows and lights it crosses). Notes are kept only over the part of
// the canvas the lights have been drawn on (the stage above its floor, for
// the footlights).
struct KeptLights {
  Rect area;                // the part of the canvas the notes cover
  std::vector<Rect> boxes;  // each light's reach on the canvas, within the area
  Rect reach;               // all of them
  // Row by row over the reach, then light by light, row by row over its box:
  // what lay beneath, and what the lights made of it.
  std::vector<uint32_t> row_beneath, row_lit, beneath, lit;
  std::vector<uint8_t> row_noted, noted;  // which of them hold a frame's pixels
  uint32_t width = 0;                     // the canvas they were noted on
  uint32_t height = 0;
  DrawnPlace place;
};

enum class KeptLightsId : uint8_t { Footlights };
constexpr size_t KEPT_LIGHTS_COUNT = 1;

// What a capture works in: the two canvases a layer is drawn on (all black
// and all white between captures) and the painted runs as gathered, before
// the fills are found. Several megabytes, needed only while layers are being
// captured: released once captures have stopped for a while.
struct CaptureScratch {
  Canvas over_black;
  Canvas over_white;
  std::vector<PaintedPixels::Run> runs;
  std::vector<uint32_t> colours;
  uint32_t frames_unused = 0;  // frames since the last capture
};

// The kept layers of one render state, and what they are captured in. With
// `enabled` false every layer is drawn every frame, exactly as without any
// keeping: the reference the kept frames are tested against.
struct KeptLayers {
  bool enabled = true;
  // The canvas holds this state's previous frame and nothing else draws on
  // it between frames: each frame is first measured (every drawing noting
  // where it would draw, a kept layer whose inputs held noting nothing) and
  // then redrawn only within the part that changed.
  bool redraw_changes = false;
  // The part of the canvas the latest frame redrew: all of it, or (while
  // redrawing changes) only what changed, empty when nothing did.
  Patches changed;
  // The bookkeeping of redrawing changes.
  uint32_t frame = 0;
  // The pixels of the canvas the frame before was measured on; null when it
  // was not measured.
  const uint32_t* measured_on = nullptr;
  Patches layer_changes;  // this frame's layers with new inputs, where they draw and drew
  Patches live_before;    // what the frame before drew outside any layer
  // The part of this frame the phase's sheet paints over opaquely once the
  // scene is drawn (the title's playbill, the night card, the night-end card,
  // the ending sheet): the scene's lamps and its kept layers leave it be. Set
  // by compose_frame for the scene only, and only while layers are kept.
  Rect covered;
  std::array<KeptLayer, KEPT_LAYER_COUNT> layers;
  std::array<KeptLights, KEPT_LIGHTS_COUNT> lights;
  CaptureScratch scratch;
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

// Draws a layer that is drawn every frame, never kept as pixels, but whose
// inputs are the key: while they hold it changes nothing by itself.
void draw_keyed(KeptLayers& kept, KeptLayerId id, Canvas& canvas, const LayerKey& key,
                LayerDrawing draw);

template <typename Draw>
void draw_keyed(KeptLayers& kept, KeptLayerId id, Canvas& canvas, const LayerKey& key,
                Draw&& draw) {
  draw_keyed(kept, id, canvas, key, LayerDrawing(draw));
}

// Redrawing changes: starts measuring a frame on `canvas`.
void begin_measuring(KeptLayers& kept, Canvas& canvas);

// Ends the measuring and gives the parts of the canvas to redraw, one at a
// time: none when nothing changed, the whole canvas when too much did (or
// nothing is known of the frame before). Sets `changed`.
const Patches& end_measuring(KeptLayers& kept, Canvas& canvas);

// Called once a frame is drawn: gives back the capture scratch once no layer
// has been captured for a while (a still title keeps only what it copies).
void finish_kept_frame(KeptLayers& kept);

// Draws steady lights in order, as glow would one after another, keeping
// them row by row. Allocates only when first drawn (or on a new canvas size).
void draw_kept_lights(KeptLayers& kept, KeptLightsId id, Canvas& canvas,
                      std::span<const SteadyLight> lights);
