// The week's fixed tables keep the shape the rules rely on.
#include "sim/content.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

namespace {

// Walks every trick by index and checks its counts and tiers against their ranges, its prop and
// station indices against their tables, and that none of its texts is empty.
TEST(Content, TricksAreWellFormed) {
  std::set<std::string> ids;
  for (uint16_t t = 0; t < TRICK_COUNT; ++t) {
    const TrickRecord& trick = trick_record(t);
    SCOPED_TRACE(trick.id);
    // A repeated id adds nothing to the set, so the size check after the loop fails on any
    // duplicate.
    ids.insert(trick.id);
    EXPECT_GE(trick.step_count, 2);
    EXPECT_LE(trick.step_count, 5);
    EXPECT_GE(trick.tier, 1);
    EXPECT_LE(trick.tier, 5);
    // The botch prop has to be a valid index into the prop table.
    EXPECT_LT(trick.botch_prop, PROP_COUNT);
    // A rider step comes with a rider line and no other trick has one; only
    // saw-lady's rider is held.
    EXPECT_EQ(trick.has_rider_step, std::string(trick.rider_line) != "");
    if (trick.has_rider_step) {
      EXPECT_EQ(trick.rider_step.hold_ms != 0, std::string(trick.id) == "saw-lady");
      EXPECT_GT(trick.rider_percent, 0);
    }
    if (trick.has_accident) {
      // An accident names a step by index, so it must fall inside the trick's own steps.
      EXPECT_LT(trick.accident.step, trick.step_count);
    }
    for (uint8_t k = 0; k < trick.step_count; ++k) {
      EXPECT_LT(trick.steps[k].station, STATION_COUNT);
      // A step that needs no prop must leave its prop at zero.
      if (!trick.steps[k].needs_prop) {
        EXPECT_EQ(trick.steps[k].prop, 0);
      }
    }
    EXPECT_STRNE(trick.promise, "");
    for (const char* outcome : trick.outcomes) EXPECT_STRNE(outcome, "");
  }
  EXPECT_EQ(ids.size(), TRICK_COUNT);
  // Two fixed facts: index 5 is flame-card, and its first two steps share a station.
  EXPECT_STREQ(trick_record(5).id, "flame-card");
  EXPECT_EQ(trick_record(5).steps[0].station, trick_record(5).steps[1].station);
}

// The union of every night's bill must reach TRICK_COUNT distinct indices, so each trick is billed
// on some night.
TEST(Content, NightsBillEveryTrickOnceInTheirOwnOrder) {
  std::set<uint8_t> billed;
  for (uint8_t n = 0; n < NIGHT_COUNT; ++n) {
    for (uint8_t t : night_record(n).tricks) billed.insert(t);
    EXPECT_STRNE(night_record(n).subtitle, "");
  }
  EXPECT_EQ(billed.size(), TRICK_COUNT);
  // Night 0 bills tricks 2 and 3 swapped, so the bill's order is its own and not the table's.
  const std::array<uint8_t, 7> first = {0, 1, 3, 2, 4, 5, 6};
  EXPECT_EQ(night_record(0).tricks, first);
  EXPECT_EQ(night_record(3).patience_percent, 74);
}

// Each prop's key must look up to that prop's own index, and no two props may share a key.
TEST(Content, PropsEndingsAndKeys) {
  std::set<std::string> keys;
  for (uint8_t p = 0; p < PROP_COUNT; ++p) {
    const PropRecord& prop = prop_record(p);
    keys.insert(prop.key);
    EXPECT_EQ(prop_by_key(prop.key), p);
    EXPECT_STRNE(prop.description, "");
    EXPECT_STRNE(prop.surfacing_line, "");
  }
  EXPECT_EQ(keys.size(), PROP_COUNT);
  EXPECT_EQ(prop_record(3).colour, prop_record(17).colour);
  // A key that no prop has gives NONE_U8.
  EXPECT_EQ(prop_by_key("rabbit"), NONE_U8);
  EXPECT_STREQ(ending_record(Ending::TheatreClosed).key, "theatre-closed");
  for (uint8_t e = 0; e < ENDING_COUNT; ++e) {
    for (const char* line : ending_record(Ending(e)).lines) EXPECT_STRNE(line, "");
  }
  EXPECT_STREQ(title_lines()[0], "Gantrybell");
}

}  // namespace
