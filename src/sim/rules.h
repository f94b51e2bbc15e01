// The show's rule steps shared between its source files (show, rigging, meters, lines).
// Only the sim module includes this; everyone else goes through apply() and tick().
#pragma once

#include <cstdint>

#include "sim/show.h"

// Counters saturate instead of wrapping; times left stop at zero.
inline uint32_t add_saturating(uint32_t a, uint32_t b) {
  const uint32_t sum = a + b;
  return sum < a ? UINT32_MAX : sum;
}
inline uint32_t sub_floor(uint32_t a, uint32_t b) { return a > b ? a - b : 0; }

// Phase machine (show.cpp).
void raise_event(Show& show, uint32_t word);
void enter_phase(Show& show, Phase phase);
void announce_next_trick(Show& show);
void refresh_derived(Show& show);

// Rigging (rigging.cpp).
uint8_t hint_level(uint8_t night);
void set_up_trick(Show& show, uint16_t trick);
void enter_rig(Show& show);
void rig_tick(Show& show, uint32_t elapsed_ms);
void patience_checks(Show& show);
void pick_slot(Show& show, uint8_t slot);
void drop_held(Show& show);
void use_station(Show& show, uint8_t station, bool as_hold);
void release_station(Show& show, uint8_t station);

// Meters, sabotage and endings (meters.cpp).
void grade_trick(Show& show, Grade grade);
void play_sabotage(Show& show, uint8_t kind_byte);
void choose_ending(Show& show);

// Line tables (lines.cpp). Table k: 0 between tricks, 1 stalling, 2 sabotage
// cover, 3 wrong-article cover, 4 night welcome, 5 house description.
void speak_line(Show& show, uint8_t table);
