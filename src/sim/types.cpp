// Names of the show's enumerations, as reports, messages and the self-test write them.
#include "sim/types.h"

#include <array>
#include <cstddef>

namespace {

// The value is bounds-checked against the table size, so any value at or past N gives "?" instead
// of reading past the end; a byte of 8 passed with the 8-entry phase table gives "?".
template <std::size_t N>
const char* name_of(const std::array<const char*, N>& names, uint8_t value) {
  return value < N ? names[value] : "?";
}

// Each table lists its enumeration's names in declaration order, so the enumerator's underlying
// value is its index; an enumerator added without a matching name here would print "?".
constexpr std::array<const char*, 8> PHASE_NAMES = {"Title",  "NightCard", "Announce", "Rig",
                                                    "Result", "Between",   "NightEnd", "Ending"};
constexpr std::array<const char*, 6> STATION_NAMES = {"Ropes",   "TrapdoorLeft", "TrapdoorRight",
                                                      "Bellows", "Cage",         "Trolley"};
constexpr std::array<const char*, 5> GRADE_NAMES = {"Perfect", "Good", "Shaky", "Botched",
                                                    "Accident"};
constexpr std::array<const char*, 6> REACTION_NAMES = {"Murmur", "Gasp",     "Laugh",
                                                       "Jeer",   "Applause", "Accident"};
constexpr std::array<const char*, 3> SABOTAGE_NAMES = {"DropFalseBottom", "ShowWires",
                                                       "WrongVolunteer"};
constexpr std::array<const char*, 4> ENDING_NAMES = {"TakeTheBow", "Shouldered", "Cabbaged",
                                                     "TheatreClosed"};

}  // namespace

// Every enumeration has uint8_t as its underlying type, so these casts keep the value exactly.
const char* phase_name(Phase phase) {
  return name_of(PHASE_NAMES, uint8_t(phase));
}
const char* station_name(Station station) {
  return name_of(STATION_NAMES, uint8_t(station));
}
const char* grade_name(Grade grade) {
  return name_of(GRADE_NAMES, uint8_t(grade));
}
const char* reaction_name(Reaction reaction) {
  return name_of(REACTION_NAMES, uint8_t(reaction));
}
const char* sabotage_name(Sabotage sabotage) {
  return name_of(SABOTAGE_NAMES, uint8_t(sabotage));
}
const char* ending_name(Ending ending) {
  return name_of(ENDING_NAMES, uint8_t(ending));
}
