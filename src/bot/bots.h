// Scripted players: nine kinds of player that work a whole week headless, in
// 100 ms steps, with the show's invariants checked after every step.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "sim/show.h"

enum class BotPersona : uint8_t {
  Perfect,             // plays every step as soon as its wait is over
  Sloppy,              // two wrong station uses at the start of every trick, then plays
  Idle,                // does nothing in Rig
  Saboteur,            // plays; sabotages on the 2nd, 4th and 6th trick of every night
  SaboteurSloppy,      // as Sloppy, and sabotages as Saboteur
  SaboteurEveryTrick,  // as Sloppy, and sabotages on every trick while any kind is offered
  SaboteurLate,        // as Saboteur, but only on nights 3 and 4
  SaboteurOnce,        // plays; one DropFalseBottom on the 2nd trick of night 1
  SaboteurTwice,  // plays; DropFalseBottom on night 1 trick 2, WrongVolunteer on night 3 trick 6
};
constexpr uint8_t PERSONA_COUNT = 9;

const char* persona_name(BotPersona persona);

// One graded trick.
struct TrickRow {
  uint32_t patience_left_ms;   // the total times patience_fraction after the tick, rounded
  uint32_t patience_total_ms;  // recomputed from the tables
  uint16_t trick;
  uint8_t night;
  uint8_t grade;  // a Grade
};

// One night: taken at its NightOver, or when the week ended inside it.
struct NightRow {
  float standing;
  float legend;
  int16_t standing_change;
  int16_t legend_change;
  uint8_t night_number;
  std::array<uint8_t, GRADE_COUNT> grade_counts;
  uint8_t sabotage_count;
  std::array<bool, SABOTAGE_COUNT> sabotage_kinds;
  bool card;  // true at the night's end card, false when the week ended mid-night
};

// The record of one scripted week; holds everything up to where the run stopped.
struct BotRun {
  std::vector<uint32_t> events;
  std::vector<TrickRow> trick_rows;
  std::vector<NightRow> night_rows;
  uint32_t frames = 0;
  uint32_t graded = 0;
  std::optional<Ending> ending;
  std::optional<std::string> error;
};

constexpr uint32_t BOT_STEP_MS = 100;
constexpr uint32_t BOT_STEP_BUDGET = 120000;

// Sees the show after every step's tick, with that tick's events: how the
// mixdown tool hears a scripted week as it goes.
using BotStepWatcher = std::function<void(const Show& show, std::span<const uint32_t> events)>;

// Plays the show from whatever state it is in until it reaches Ending, an
// invariant breaks, the player cannot go on, or the step budget runs out.
// The show is left where the run stopped.
BotRun run_bot(Show& show, BotPersona persona, const BotStepWatcher& watch = {});
