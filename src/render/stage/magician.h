// The Great Ambrose Fennick on the stage: where he stands, his painted poses
// or drawn figure, the stagehands who shoulder him, his shade in the cabinet,
// and the effects that follow a sabotage or a grade.
#pragma once

#include <cstdint>

#include "render/canvas/canvas.h"

struct EventMemory;
struct Show;
struct StageFrame;

// Where the magician stands this frame.
struct MagicianPlace {
  bool on_stage = false;  // drawn on the open stage: not in his cabinet, the theatre not closed
  float x = 0.0f;         // magician_stage_x: his stroll or pacing and a sabotage's shake
  float feet_y = 0.0f;    // 218 on the boards; raised on shoulders, sunk through a false bottom
};
MagicianPlace magician_place(const EventMemory& memory, const Show& show);

// The triumphant magician stands in his cabinet and shows there as a shade.
bool magician_in_cabinet(const Show& show);

// Under the cabinet: his shade in it, the ghost after an accident.
void draw_shade_and_ghost(Canvas& canvas, const StageFrame& frame);
// The ghost's age in ms while draw_shade_and_ghost shows it; negative when it does not.
float ghost_age(const StageFrame& frame);
// Over the cabinet: the stagehands carrying him, his pose or drawn figure, and the patch
// of floor that hides his legs while he has dropped through the false bottom.
void draw_magician(Canvas& canvas, const StageFrame& frame);
// Over the smoke and doves: the wires, the volunteer climbing up, the grade's
// sparkles and the botched trick's bouncing prop.
void draw_magician_effects(Canvas& canvas, const StageFrame& frame);
