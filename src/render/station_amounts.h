// How far each station's effect shows this frame: the stage (backcloth, lifts,
// trolley, smoke, doves), the trapdoor holes of the floor and the cellar
// machines all read the same numbers, so they open and close together.
#pragma once

#include <cstdint>

struct EventMemory;
struct Show;
struct GestureState;

// How long a finished step keeps its station's effect showing, fading as 1 - (t / T)^3.
constexpr uint64_t STATION_DECAY_MS = 1800;

// 1 fading to 0 over STATION_DECAY_MS after the station's last finished step, at
// memory.now_ms; 0 when it never finished one or the time lies in the future.
float station_decay(const EventMemory& memory, uint8_t station);

// The live amount of the player's hands, only in Rig: the gesture's |value| for
// the ropes, the trapdoors and the trolley while pressed or active; for the
// bellows and the cage 1 while pressed, 0.3 while only active; else 0.
float station_held(const Show& show, const GestureState& gesture, uint8_t station);

// The larger of the two: what the stage shows of the station.
float station_amount(const EventMemory& memory, const Show& show, const GestureState& gesture,
                     uint8_t station);
