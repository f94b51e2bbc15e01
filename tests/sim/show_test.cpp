// The phase machine: a fresh show, phase timers, the action vocabulary and determinism.
#include <gtest/gtest.h>

#include "show_fixture.h"
#include "sim/rng.h"

namespace {

// A fresh show keeps the seed as its RNG state and the given progress as is. It starts on the
// title text's three lines joined by newlines, with 70 standing, full patience and four nights.
// The shelf is empty and no sabotage is offered.
TEST(NewShow, StartsOnTheTitleWithBlankMeters) {
  SaveData progress;
  progress.version = 1;
  progress.weeks_played = 3;
  const Show show = new_show(42, progress);
  EXPECT_EQ(show.phase, Phase::Title);
  EXPECT_EQ(show.stage_text,
            std::string(title_lines()[0]) + "\n" + title_lines()[1] + "\n" + title_lines()[2]);
  EXPECT_EQ(show.night_title, "");
  EXPECT_EQ(show.rng_state, 42u);
  EXPECT_EQ(show.progress, progress);
  EXPECT_EQ(show.standing, 70.0f);
  EXPECT_EQ(show.patience_fraction, 1.0f);
  EXPECT_EQ(show.nights_in_week, 4);
  EXPECT_EQ(show.held_station, NONE_U8);
  for (uint8_t slot : show.shelf) EXPECT_EQ(slot, NONE_U8);
  for (bool offered : show.sabotage_offered) EXPECT_FALSE(offered);
}

TEST(Rng, SplitMixDrawsAndPeeksAgree) {
  // Reference values of SplitMix64 from state 0 (upper halves of the well-known outputs).
  uint64_t state = 0;
  EXPECT_EQ(splitmix_draw(state), 0xE220A839u);
  EXPECT_EQ(splitmix_draw(state), 0x6E789E6Au);
  EXPECT_EQ(splitmix_peek(0, 1), 0xE220A839u);
  EXPECT_EQ(splitmix_peek(0, 2), 0x6E789E6Au);
}

// One row: the phase to reach, a tick that must not leave it, then one that must.
struct TimerCase {
  Phase phase;
  uint32_t stays_ms;
  uint32_t leaves_ms;
  Phase next;
};

// Starts the week and plays cleanly until `phase` is reached. The zero tick then flushes that
// phase's events.
void reach(Show& show, Phase phase) {
  apply(show, BotAction::start());
  while (show.phase != phase) {
    if (show.phase == Phase::Rig) {
      // Play the trick cleanly so Result and Between come round.
      do_current_step(show);
    } else {
      apply(show, BotAction::next());
    }
  }
  tick(show, 0);
}

// Each timed phase survives a tick one millisecond short of its limit and leaves on the next. Its
// phase_ms then reads 0, with nothing left over. The last part shows the limit is a single sum:
// one 2200 ms tick leaves the night card at once.
TEST(PhaseTimers, LeaveExactlyAtTheirLimits) {
  const TimerCase cases[] = {
      {Phase::NightCard, 2199, 1, Phase::Announce},
      {Phase::Announce, 2999, 1, Phase::Rig},
      {Phase::Result, 2499, 1, Phase::Between},
      {Phase::Between, 1499, 1, Phase::Announce},
  };
  for (const TimerCase& c : cases) {
    SCOPED_TRACE(phase_name(c.phase));
    Show show = new_show(TEST_SEED, {});
    reach(show, c.phase);
    tick(show, c.stays_ms);
    EXPECT_EQ(show.phase, c.phase);
    tick(show, c.leaves_ms);
    EXPECT_EQ(show.phase, c.next);
    EXPECT_EQ(show.phase_ms, 0u) << "surplus time is not carried into the new phase";
  }
  // A single tick of 2200 ms leaves the night card; 2199 does not.
  Show show = new_show(TEST_SEED, {});
  apply(show, BotAction::start());
  tick(show, 2199);
  EXPECT_EQ(show.phase, Phase::NightCard);
  Show other = new_show(TEST_SEED, {});
  apply(other, BotAction::start());
  tick(other, 2200);
  EXPECT_EQ(other.phase, Phase::Announce);
}

// On the title, Next and a slot pick do nothing. In Rig, start and next are ignored, as are a slot
// one past the shelf, a station one past the last and a hold on station 200. Patience and night
// stay as they were, and no events are raised.
TEST(Actions, OutOfPhaseActionsAreIgnored) {
  Show title = new_show(TEST_SEED, {});
  apply(title, BotAction::next());
  apply(title, BotAction::pick_slot(0));
  EXPECT_EQ(title.phase, Phase::Title);
  EXPECT_TRUE(tick(title, 0).empty());

  Show show = show_in_rig();
  const uint32_t left = show.patience_left_ms;
  apply(show, BotAction::next());
  apply(show, BotAction::start());
  apply(show, BotAction::pick_slot(SHELF_SLOTS));
  apply(show, BotAction::use_station(STATION_COUNT));
  apply(show, BotAction::hold_station(200, true));
  EXPECT_EQ(show.phase, Phase::Rig);
  EXPECT_EQ(show.night, 1);
  EXPECT_EQ(show.patience_left_ms, left);
  EXPECT_TRUE(tick(show, 0).empty());
}

// Start and next queue NightBegan and then TrickAnnounced. A zero tick hands them out in that
// order and empties show.events, so a second zero tick returns nothing.
TEST(Tick, ZeroAdvancesNothingButHandsOutEventsInOrder) {
  Show show = new_show(TEST_SEED, {});
  apply(show, BotAction::start());
  apply(show, BotAction::next());
  const auto events = tick(show, 0);
  ASSERT_EQ(events.size(), 2u);
  EXPECT_EQ(events[0], make_event(EventKind::NightBegan, 1));
  EXPECT_EQ(events[1], make_event16(EventKind::TrickAnnounced, 0, 0));
  EXPECT_EQ(show.phase_ms, 0u);
  EXPECT_TRUE(show.events.empty());
  EXPECT_TRUE(tick(show, 0).empty());

  // Events from apply come ahead of the tick's own.
  apply(show, BotAction::pick_slot(uint8_t(std::find_if(show.shelf.begin(), show.shelf.end(),
                                                        [](uint8_t p) { return p != NONE_U8; }) -
                                           show.shelf.begin())));
  // 3000 ms is the Announce limit, so this tick also moves to Rig, yet the pick's event still
  // comes first.
  const auto later = tick(show, 3000);
  ASSERT_FALSE(later.empty());
  EXPECT_EQ(event_kind(later[0]), EventKind::PropPicked);
  EXPECT_EQ(show.phase, Phase::Rig);
}

// reach passes night 1's NightOver before collecting starts, so three remain. Clean play ends
// Shouldered. Next returns to the title, clears the ending, counts the week and records its ending
// key.
TEST(Week, WalksFromTitleThroughFourNightsToEndingAndBack) {
  Show show = new_show(TEST_SEED, {});
  reach(show, Phase::NightEnd);
  std::vector<uint32_t> events;
  while (show.phase != Phase::Ending) {
    if (show.phase == Phase::Rig) {
      do_current_step(show);
    } else {
      apply(show, BotAction::next());
    }
    const auto step = tick(show, 0);
    events.insert(events.end(), step.begin(), step.end());
    ASSERT_LE(show.night, 4);
  }
  EXPECT_EQ(show.nights_in_week, 4);
  EXPECT_EQ(count_kind(events, EventKind::NightOver), 3u);  // nights 2..4; night 1's came before
  EXPECT_EQ(count_kind(events, EventKind::WeekEnded), 1u);
  EXPECT_EQ(show.ending, Ending::Shouldered);
  apply(show, BotAction::next());
  EXPECT_EQ(show.phase, Phase::Title);
  EXPECT_FALSE(show.ending);
  EXPECT_EQ(show.progress.weeks_played, 1u);
  EXPECT_EQ(show.progress.endings_seen, std::vector<std::string>{"shouldered"});
  EXPECT_EQ(show.stage_text.substr(0, 10), "Gantrybell");
}

TEST(Packing, RoundTripsEveryTagAndRejectsUnusedOnes) {
  const BotAction actions[] = {
      BotAction::start(),
      BotAction::next(),
      BotAction::pick_slot(11),
      BotAction::drop_held(),
      BotAction::use_station(5),
      BotAction::hold_station(3, true),
      BotAction::hold_station(0, false),
      BotAction::sabotage(200),
  };
  // The low byte is the tag and the high byte the argument. pick_slot(11) is tag 4 with 11,
  // use_station(5) is tag 6 with 5, and sabotage(200) is tag 8 with 200. Holding is tag 1 and
  // releasing tag 0.
  const uint16_t words[] = {2, 3, 0x0B04, 5, 0x0506, 0x0301, 0x0000, 0xC808};
  for (size_t i = 0; i < std::size(actions); ++i) {
    EXPECT_EQ(pack_action(actions[i]), words[i]);
    EXPECT_EQ(unpack_action(words[i]), actions[i]);
  }
  // Tags 7 and 9, and 0xFF with any argument, unpack to no action.
  EXPECT_FALSE(unpack_action(7));
  EXPECT_FALSE(unpack_action(9));
  EXPECT_FALSE(unpack_action(0x0AFF));
}

// Plays a week cleanly, collecting the events and every shelf it was shown.
std::vector<uint32_t> play_week(Show& show,
                                std::vector<std::array<uint8_t, SHELF_SLOTS>>* shelves) {
  // Each loop pass ticks 100 ms after one action or step, so timed phases also move on by
  // themselves.
  std::vector<uint32_t> all;
  apply(show, BotAction::start());
  while (show.phase != Phase::Ending) {
    if (show.phase == Phase::Rig) {
      do_current_step(show);
    } else if (show.phase == Phase::Announce && shelves) {
      shelves->push_back(show.shelf);
      apply(show, BotAction::next());
    } else {
      apply(show, BotAction::next());
    }
    const auto events = tick(show, 100);
    all.insert(all.end(), events.begin(), events.end());
  }
  return all;
}

// Two shows with the same seed give the same events, text and final state. After Next the same
// show plays a second week that draws on from its current RNG state. Its shelves therefore differ
// from the first week's and from a fresh show given the same seed and progress.
TEST(Determinism, SameSeedSameWeekAndASecondWeekContinuesTheSequence) {
  Show a = new_show(99, {});
  Show b = new_show(99, {});
  std::vector<std::array<uint8_t, SHELF_SLOTS>> first_shelves;
  const auto events_a = play_week(a, &first_shelves);
  EXPECT_EQ(events_a, play_week(b, nullptr));
  EXPECT_EQ(a.stage_text, b.stage_text);
  EXPECT_EQ(a.rng_state, b.rng_state);

  apply(a, BotAction::next());  // Ending -> Title, progress kept inside
  ASSERT_EQ(a.phase, Phase::Title);
  // The second week draws on from where the first left off, so it is not the
  // week a fresh show with the same seed and record would give.
  Show fresh = new_show(99, a.progress);
  std::vector<std::array<uint8_t, SHELF_SLOTS>> second_shelves;
  std::vector<std::array<uint8_t, SHELF_SLOTS>> fresh_shelves;
  play_week(a, &second_shelves);
  play_week(fresh, &fresh_shelves);
  // Standing is checked only on the show that played on into its second week.
  EXPECT_EQ(a.standing, 100.0f) << "meters start afresh";
  EXPECT_NE(second_shelves, fresh_shelves);
  EXPECT_NE(second_shelves, first_shelves);
}

}  // namespace

TEST(StepViewWord, BytesInTheirOrder) {
  const StepView view{.needs_prop = true, .prop = 7, .hold_ms = 0x0384, .done = false,
                      .show_prop = true, .show_station = true, .station = 5};
  // Read from the low byte up: needs_prop, prop 7, hold 0x0384 with the low byte first, done,
  // show_prop, show_station and station 5 in the top byte.
  EXPECT_EQ(pack_step_view(view), 0x05'01'01'00'03'84'07'01ull);
  EXPECT_EQ(unpack_step_view(pack_step_view(view)), view);
}
