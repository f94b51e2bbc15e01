// Each invariant breaks with its own message, and the first breach in order wins.
#include "sim/invariants.h"

#include <gtest/gtest.h>

#include <functional>
#include <limits>

#include "show_fixture.h"

namespace {

// One case: the message expected, a change made to the show or the event list after the snapshot,
// and the phase the show starts in.
struct Breach {
  const char* message;
  std::function<void(Show& after, std::vector<uint32_t>& events)> spoil;
  Phase phase;  // where the show stands for the case
};

// Starts from show_in_rig; for Result it runs the current step until the show leaves Rig, then
// ticks by zero before handing it over.
Show show_in(Phase phase) {
  Show show = show_in_rig();
  if (phase == Phase::Result) {
    while (show.phase == Phase::Rig) do_current_step(show);
  }
  tick(show, 0);
  return show;
}

// For each case the untouched show must first pass against its own snapshot, so the message seen
// afterwards comes from the spoil alone.
TEST(Invariants, EachBreachReportsItsMessage) {
  const Breach breaches[] = {
      {"a meter left its range", [](Show& s, auto&) { s.mood = -1.01f; }, Phase::Rig},
      {"a meter left its range", [](Show& s, auto&) { s.legend = 100.5f; }, Phase::Rig},
      {"a meter left its range",
       [](Show& s, auto&) { s.patience_fraction = std::numeric_limits<float>::quiet_NaN(); },
       Phase::Rig},
      {"sabotage offered outside Rig", [](Show& s, auto&) { s.sabotage_offered[2] = true; },
       Phase::Result},
      {"patience ran outside Rig", [](Show& s, auto&) { s.patience_fraction -= 0.01f; },
       Phase::Result},
      {"steps completed out of order",
       [](Show& s, auto&) {
         // Step 1 done while step 0 is not is the out-of-order case.
         s.step_view[0].done = false;
         s.step_view[1].done = true;
       },
       Phase::Rig},
      {"a completed step was undone",
       [](Show& s, auto&) { s.step_view[s.step_count - 1].done = false; }, Phase::Result},
      {"a result is missing its crowd reaction",
       [](Show&, auto& events) { events.push_back(make_event16(EventKind::TrickGraded, 0, 0)); },
       Phase::Rig},
      {"crowd intensity exceeds two",
       [](Show&, auto& events) {
         // This graded result does get a reaction, so only the reaction's intensity can break a
         // rule here.
         events.push_back(make_event16(EventKind::TrickGraded, 0, 0));
         events.push_back(make_event(EventKind::CrowdReacted, 3, 1));
       },
       Phase::Rig},
  };
  for (const Breach& b : breaches) {
    SCOPED_TRACE(b.message);
    Show show = show_in(b.phase);
    const ShowSnapshot before = take_snapshot(show);
    std::vector<uint32_t> events;
    EXPECT_EQ(check_invariants(before, show, events), nullptr);
    b.spoil(show, events);
    const char* message = check_invariants(before, show, events);
    ASSERT_NE(message, nullptr);
    EXPECT_STREQ(message, b.message);
  }
}

// Two ticks carry the show from a finished trick to the next trick's Announce, where no step is
// done; the steps must not be compared against those in the snapshot, which were all done.
TEST(Invariants, StepsOfAnotherTrickAreNotCompared) {
  Show show = show_in(Phase::Result);
  const ShowSnapshot before = take_snapshot(show);
  tick(show, 2500);  // Between
  tick(show, 1500);  // the next trick's Announce, nothing done yet
  ASSERT_EQ(show.phase, Phase::Announce);
  EXPECT_EQ(check_invariants(before, show, {}), nullptr);
}

}  // namespace
