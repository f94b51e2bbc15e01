// The show's small enumerations and counts, shared by every module that reads the show.
#pragma once

#include <cstdint>

enum class Phase : uint8_t { Title, NightCard, Announce, Rig, Result, Between, NightEnd, Ending };
enum class Station : uint8_t { Ropes, TrapdoorLeft, TrapdoorRight, Bellows, Cage, Trolley };
enum class Grade : uint8_t { Perfect, Good, Shaky, Botched, Accident };
enum class Reaction : uint8_t { Murmur, Gasp, Laugh, Jeer, Applause, Accident };
enum class Sabotage : uint8_t { DropFalseBottom, ShowWires, WrongVolunteer };
enum class Ending : uint8_t { TakeTheBow, Shouldered, Cabbaged, TheatreClosed };

constexpr uint8_t NIGHT_COUNT = 4;
constexpr uint8_t TRICKS_PER_NIGHT = 7;
constexpr uint8_t TRICK_COUNT = 28;
constexpr uint8_t PROP_COUNT = 20;
constexpr uint8_t STATION_COUNT = 6;
constexpr uint8_t ENDING_COUNT = 4;
constexpr uint8_t SHELF_SLOTS = 12;
constexpr uint8_t GRADE_COUNT = 5;
constexpr uint8_t SABOTAGE_COUNT = 3;
constexpr uint8_t MAX_STEPS = 6;  // five trick steps and a rider step

// The sabotage a kind byte plays: a byte past the last kind plays the wrong volunteer.
constexpr Sabotage sabotage_played(uint8_t kind_byte) {
  return kind_byte < SABOTAGE_COUNT ? Sabotage(kind_byte) : Sabotage::WrongVolunteer;
}

// One-byte optionals (an empty shelf slot, no held station) use this marker.
constexpr uint8_t NONE_U8 = 255;

// Names as the reports and messages write them ("Rig", "Botched", "TakeTheBow").
const char* phase_name(Phase phase);
const char* station_name(Station station);
const char* grade_name(Grade grade);
const char* reaction_name(Reaction reaction);
const char* sabotage_name(Sabotage sabotage);
const char* ending_name(Ending ending);
