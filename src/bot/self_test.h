// The program's check of itself (--selftest): scripted weeks first, then the
// later checks in their fixed order; one verdict line comes out of it.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "bot/bots.h"

struct SelfTestOutcome {
  bool passed;
  std::string message;  // the summary on a pass, the first failure's message otherwise
};

// Runs every check in order and stops at the first failure. Headless and
// deterministic: the same program and files always give the same message.
SelfTestOutcome run_self_test();

// What the checks hand on to each other and to the summary line.
struct SelfTestContext {
  std::string weeks_piece;  // "nine deterministic weeks, all four endings: [...]\n" + report
  std::vector<Ending> noted_endings;  // by persona, in persona order
  Show rig_show;  // seed 7, brought to Rig by check 6; the gestures and drawings use it
};

// Check 1: the nine personas each play a week from seed 1887 and the blank
// record. Fills the weeks piece; returns the failure message, if any.
std::optional<std::string> check_scripted_weeks(SelfTestContext& context);

// Check 6: a fresh show of seed 7 reaches Rig within 399 ticks of 100 ms.
std::optional<std::string> check_show_reaches_rig(SelfTestContext& context);

// Check 7: the gesture and sabotage self-checks on that show.
std::optional<std::string> check_gestures(SelfTestContext& context);

// The verdict on one persona's finished week (the show as the run left it):
// the failure message, or nothing when the week counts.
std::optional<std::string> check_week(BotPersona persona, const Show& show, const BotRun& run);

// One persona's section of the scripted-weeks report: a line feed, the name and
// ending, the night table, a line feed, the trick table.
std::string week_report_section(BotPersona persona, const BotRun& run);
