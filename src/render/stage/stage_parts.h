// The scenery and the stations' effects of the stage view, one function per
// layer; draw_stage_view lays them down in order, the magician between them.
#pragma once

#include <array>
#include <cstdint>

#include "render/canvas/canvas.h"
#include "render/event_memory.h"
#include "render/palette.h"
#include "sim/types.h"

struct KeptLayers;
struct PictureSet;
struct Show;

// Colours the scenery shares with the magician's layers.
constexpr uint32_t STAGE_FLOOR = 0x7A5534;
constexpr uint32_t STAGE_WHITE = 0xF4F1EA;

// The stage's rows: 0..235 of the canvas; the stage floor's front edge is row 236.
constexpr int32_t STAGE_ROWS = 236;

// What the stage reads of one frame: the stations' amounts, worked out once.
struct StageFrame {
  const PictureSet& pictures;
  const EventMemory& memory;
  const Show& show;
  std::array<float, STATION_COUNT> amount{};  // station_amount of each station

  float of(Station s) const { return amount[size_t(s)]; }
};

// The back wall and the painted backdrop (the delivered one with a shaded top
// edge, or sky, five pillars and a crescent moon).
void draw_backdrop(Canvas& canvas, const PictureSet& pictures);
// The floor polygon, its boards and the two trapdoors (open while they work).
void draw_stage_floor(Canvas& canvas, const StageFrame& frame);
// The starry backcloth the ropes lower from the flies.
void draw_backcloth(Canvas& canvas, const StageFrame& frame);
// The trapdoor lifts and the trolley, each with the prop it carries.
void draw_lifts_and_trolley(Canvas& canvas, const StageFrame& frame);
// The magician's cabinet: crosses, lintel, the standing gauge with its chain,
// the drawn face when he stands in it without a picture, and the padlock.
void draw_cabinet(Canvas& canvas, const StageFrame& frame);
// The bellows' smoke: the delivered cloud and the ten drawn puffs.
void draw_smoke(Canvas& canvas, const StageFrame& frame);
// Six doves let out of the cage.
void draw_doves(Canvas& canvas, const StageFrame& frame);
// The proscenium, the side drapes with their tie-backs and the valance.
void draw_proscenium(Canvas& canvas);
// Twenty footlights along the front of the stage: each lamp's light and the
// housings kept, the flickering flames drawn every frame.
void draw_footlights(KeptLayers& kept, Canvas& canvas, uint64_t now_ms);
