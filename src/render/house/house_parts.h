// The pieces draw_house is made of: each layer's drawing, and the plain
// decisions behind them (who reacts, who waves, which line the board shows),
// kept as functions of their own so the tests can pin them.
#pragma once

#include <cstdint>

#include "render/canvas/canvas.h"
#include "render/widgets.h"
#include "sim/types.h"

class LayerKey;
struct RenderState;
struct EventMemory;
struct FittedBill;
struct FontSet;
struct Show;

// ---- Spectators ------------------------------------------------------------

enum class HatKind : uint8_t { TopHat, Bonnet, Cap, Bare };

// A seat's coat and hat, fixed by a hash of its number.
struct SeatLook {
  uint32_t coat;
  HatKind hat;
};
SeatLook seat_look(uint8_t seat);

// What a spectator is doing: sitting idle, or showing the house's live reaction.
enum class Figure : uint8_t { Idle, Murmur, Gasp, Laugh, Jeer, Applause };

struct SeatFigure {
  Figure type = Figure::Idle;
  bool waving = false;  // an idle regular of a high-legend house, waving to the cellar
};

// The figure of a seat at memory.now_ms: the last crowd reaction for 2800 ms
// on the seats it reaches, else a waving regular when the legend is high.
SeatFigure seat_figure(const EventMemory& memory, float legend, uint8_t seat);

// Both boxes, their spectators, balcony fronts and waving arms.
void draw_boxes(Canvas& canvas, const EventMemory& memory, const Show& show);
// Everything draw_boxes draws from this frame, for keeping the boxes' pixels.
LayerKey boxes_key(const EventMemory& memory, const Show& show);

// ---- Bill board ------------------------------------------------------------

// Where the board hangs this frame and what it shows.
struct BillBoardPose {
  const FittedBill* bill = nullptr;  // the line on the board: the current or the interrupted one
  int32_t x = 0;
  int32_t y = 0;
  int32_t height = 0;
  uint32_t paper = 0;        // brighter for a while after a rider was added
  float strike_age = -1.0f;  // ms into the strike of an interrupted line, or negative
};

// The board's pose at memory.now_ms in the given phase (whether it shows at all
// is the caller's: only with a stage text in Announce, Rig, Result and Between).
BillBoardPose bill_board_pose(const EventMemory& memory, const FontSet& fonts, Phase phase);

void draw_bill_board(Canvas& canvas, const RenderState& state, const Show& show);
// Everything draw_bill_board draws from this frame, for keeping the board's pixels.
LayerKey bill_board_key(const RenderState& state, const Show& show);

// ---- Cabbages and speech -----------------------------------------------------

void draw_cabbages(Canvas& canvas, const EventMemory& memory);

// The surfacing prop's arc and its caption; may move the caption to the other
// side once, to keep it clear of the magician.
void draw_prop_flight(Canvas& canvas, RenderState& state, const Show& show);

// The surfacing caption's panel for a text of `lines` lines, the widest
// `widest` pixels, on the given side of the stage (before any move).
Rect surfacing_caption_box(int32_t widest, int32_t lines, int32_t line_height, bool right);

void draw_caption_bubbles(Canvas& canvas, RenderState& state);
