// Rigging one trick: set-up, the shelf, the hand and the stations, wrong
// actions, riders, the warning and the grade a finished trick earns.
#include <gtest/gtest.h>

#include "show_fixture.h"
#include "sim/rng.h"

namespace {

// Counts the shelf slots that hold a prop; NONE_U8 marks an empty slot.
size_t filled_slots(const Show& show) {
  return size_t(
      std::count_if(show.shelf.begin(), show.shelf.end(), [](uint8_t p) { return p != NONE_U8; }));
}

bool on_shelf(const Show& show, uint8_t prop) {
  return std::find(show.shelf.begin(), show.shelf.end(), prop) != show.shelf.end();
}

// Reaches the Announce of `trick` on `night` from a fresh week, playing cleanly.
Show announce(uint8_t night, uint8_t billing_position, const SaveData& progress = {}) {
  // Every step goes through apply and tick, so the shelf and RNG reach Announce exactly as they
  // would in play.
  Show show = new_show(TEST_SEED, progress);
  apply(show, BotAction::start());
  // Keeps playing until the night and the tricks done are both reached and the show sits in
  // Announce. For night 1 and position 0, that is the very first Announce.
  while (show.night < night || show.tricks_done < billing_position + 1 ||
         show.phase != Phase::Announce) {
    if (show.phase == Phase::Rig) {
      do_current_step(show);
    } else {
      apply(show, BotAction::next());
    }
  }
  // A zero tick hands out the pending events without advancing any timer.
  tick(show, 0);
  return show;
}

// For every night and billing position, patience is the trick's time scaled by the night's
// percentage, using integer division. The shelf must carry every prop the steps, the rider, the
// accident and the botch call for. Night 1 fills 8 slots and later nights fill 12, all within the
// night's tier.
TEST(SetUp, PatienceScalesByNightAndTheShelfHoldsWhatTheTrickNeeds) {
  for (uint8_t night = 1; night <= NIGHT_COUNT; ++night) {
    for (uint8_t position = 0; position < TRICKS_PER_NIGHT; ++position) {
      const Show show = announce(night, position);
      const uint16_t t = night_record(night - 1).tricks[position];
      ASSERT_EQ(show.trick, t);
      const TrickRecord& trick = trick_record(t);
      EXPECT_EQ(show.patience_total_ms,
                trick.patience_ms * night_record(night - 1).patience_percent / 100);
      EXPECT_EQ(show.patience_left_ms, show.patience_total_ms);
      for (uint8_t k = 0; k < trick.step_count; ++k) {
        if (trick.steps[k].needs_prop) {
          EXPECT_TRUE(on_shelf(show, trick.steps[k].prop)) << trick.id;
        }
      }
      if (trick.has_rider_step && trick.rider_step.needs_prop) {
        EXPECT_TRUE(on_shelf(show, trick.rider_step.prop)) << trick.id;
      }
      if (trick.has_accident) {
        EXPECT_TRUE(on_shelf(show, trick.accident.prop)) << trick.id;
      }
      EXPECT_TRUE(on_shelf(show, trick.botch_prop)) << trick.id;
      // A first week shows only the props of this night's tier and below.
      EXPECT_EQ(filled_slots(show), night == 1 ? 8u : 12u);
      for (uint8_t prop : show.shelf) {
        if (prop != NONE_U8) {
          EXPECT_LE(prop_record(prop).tier, night);
        }
      }
    }
  }
}

// One unlocked prop adds a ninth filled slot to night 1, above the usual 8.
TEST(SetUp, UnlockedPropsJoinTheShelfOnEveryNight) {
  SaveData progress;
  progress.version = 1;
  progress.weeks_played = 1;
  progress.unlocked_props = {"umbrella"};
  const Show show = announce(1, 0, progress);
  EXPECT_EQ(filled_slots(show), 9u);
  EXPECT_TRUE(on_shelf(show, prop_by_key("umbrella")));
}

TEST(SetUp, FirstShelfOfSeed1887MatchesAnIndependentModel) {
  // hat-tenant offers dove, hat, then turnip, then the tier-1 decoys from 17 on
  // (wrapping); the shuffle reads the eleven states after the decoy draw.
  const Show show = announce(1, 0);
  // The slot-by-slot shelf the model yields for seed 1887; the NONE_U8 entries are the empty
  // slots.
  const std::array<uint8_t, SHELF_SLOTS> expected = {1, 6, 2,       NONE_U8, NONE_U8, 0,
                                                     5, 3, NONE_U8, 7,       4,       NONE_U8};
  EXPECT_EQ(show.shelf, expected);
}

// After the decoy draw, the shuffle only peeks at later states and stores none of them. The state
// therefore stays where the decoy draw left it, and the next real draw returns the value slot
// eleven used.
TEST(SetUp, ShuffleUsesUnstoredStatesSoTheNextDrawRepeatsSlotElevensValue) {
  Show show = new_show(5, {});
  apply(show, BotAction::start());
  uint64_t expected_state = 5;
  splitmix_draw(expected_state);  // the decoy draw
  // splitmix_peek takes the state by value, so expected_state still sits right after the decoy
  // draw.
  const uint32_t slot_eleven_value = splitmix_peek(expected_state, 1);
  apply(show, BotAction::next());
  EXPECT_EQ(show.rng_state, expected_state);
  EXPECT_EQ(splitmix_draw(show.rng_state), slot_eleven_value);
}

// Picking the prop already held raises nothing. Picking another prop first puts the held one back.
// A drop with an empty hand raises nothing, so four events remain.
TEST(Hand, PickingAndDroppingRaiseTheirEvents) {
  Show show = show_in_rig();
  pick(show, 0);
  pick(show, 0);  // the same prop again does nothing
  pick(show, 4);
  apply(show, BotAction::drop_held());
  apply(show, BotAction::drop_held());
  const auto events = tick(show, 0);
  const std::vector<uint32_t> expected = {
      make_event(EventKind::PropPicked, 0), make_event(EventKind::PropPutBack, 0),
      make_event(EventKind::PropPicked, 4), make_event(EventKind::PropPutBack, 4)};
  EXPECT_EQ(events, expected);
  EXPECT_FALSE(show.holding);
}

// Reaching for prop 4 mid-hold ends the Cage hold and returns the dove first. The Ropes misuse
// then records prop 4 in hand with a 1, where an empty hand gives 0, 0 as in the later
// wrong-action test. The drop at the end again ends the hold before putting the dove back.
TEST(Hand, ReachingForAPropCutsAHoldShortAndAWrongUseNamesThePropInHand) {
  Show show = show_in_rig();  // hat-tenant: Cage + dove held 900
  const uint8_t cage = uint8_t(Station::Cage);
  const uint8_t ropes = uint8_t(Station::Ropes);
  pick(show, 0);
  apply(show, BotAction::hold_station(cage, true));
  tick(show, 300);
  pick(show, 4);
  apply(show, BotAction::use_station(ropes));
  pick(show, 0);
  apply(show, BotAction::hold_station(cage, true));
  apply(show, BotAction::drop_held());
  const auto events = tick(show, 0);
  const std::vector<uint32_t> expected = {
      make_event(EventKind::HoldEnded, cage), make_event(EventKind::PropPutBack, 0),
      make_event(EventKind::PropPicked, 4),   make_event(EventKind::WrongAction, ropes, 1, 4),
      make_event(EventKind::PropPutBack, 4),  make_event(EventKind::PropPicked, 0),
      make_event(EventKind::HoldBegan, cage), make_event(EventKind::HoldEnded, cage),
      make_event(EventKind::PropPutBack, 0)};
  EXPECT_EQ(events, expected);
  // 300 ms are kept, not reset, so a later hold on this step resumes from there.
  EXPECT_EQ(show.hold_progress_ms, 300u) << "a hold cut short keeps its time";
  EXPECT_EQ(show.held_station, NONE_U8);
}

// Tapping the Cage, which this step wants held, is neither progress nor a wrong action. Holding
// the single-use TrapdoorLeft is likewise ignored, and the step index stays 0.
TEST(Stations, TheWrongKindOfUseOnTheRightStationDoesNothing) {
  Show show = show_in_rig();  // hat-tenant: Cage + dove held 900, then TrapdoorRight + hat held 800
  pick(show, 0);
  tick(show, 0);
  apply(show, BotAction::use_station(uint8_t(Station::Cage)));
  EXPECT_TRUE(tick(show, 0).empty());
  EXPECT_EQ(show.wrong_actions, 0u);

  Show single = announce(1, 2);  // card-found: TrapdoorLeft + cards, single use
  apply(single, BotAction::next());
  pick(single, 6);
  tick(single, 0);
  apply(single, BotAction::hold_station(uint8_t(Station::TrapdoorLeft), true));
  EXPECT_TRUE(tick(single, 0).empty());
  EXPECT_EQ(single.step_index, 0);
}

// A 900 ms hold reaches 700/900 and shows as held. Released, it keeps its 700 ms through 500 ms of
// idling. Another 100 ms reaches 800, and a second press changes nothing. The last 100 ms
// completes the step, ending the hold before StepDone.
TEST(Stations, AHoldResumesWhereItWasReleasedAndEndsBeforeItsStep) {
  Show show = show_in_rig();
  pick(show, 0);
  const uint8_t cage = uint8_t(Station::Cage);
  apply(show, BotAction::hold_station(cage, true));
  tick(show, 700);
  EXPECT_FLOAT_EQ(show.station_view[cage].progress, 700.0f / 900.0f);
  EXPECT_TRUE(show.station_view[cage].held);
  apply(show, BotAction::hold_station(cage, false));
  tick(show, 500);
  EXPECT_EQ(show.hold_progress_ms, 700u);
  apply(show, BotAction::hold_station(cage, true));
  tick(show, 100);
  EXPECT_EQ(show.step_index, 0);
  apply(show, BotAction::hold_station(cage, true));  // pressed again: ignored
  const auto events = tick(show, 100);
  EXPECT_EQ(kinds_of(events), (std::vector<EventKind>{EventKind::HoldEnded, EventKind::StepDone}));
  EXPECT_EQ(show.step_index, 1);
  EXPECT_FALSE(show.holding) << "the dove went up on stage";
  EXPECT_EQ(show.held_station, NONE_U8);
}

// A wrong action costs 600 ms of patience on top of the ticks. After 600 + 100 ms of ticks and one
// counted misuse, 1300 ms are gone. A repeat 600 ms later falls inside the debounce; one at 700 ms
// counts again, but speaks no second cover line.
TEST(WrongActions, DebounceCostCoverLineAndTheLastOfPatience) {
  Show show = show_in_rig();
  const uint32_t full = show.patience_left_ms;
  const uint8_t ropes = uint8_t(Station::Ropes);
  apply(show, BotAction::use_station(ropes));
  const std::string cover = show.stage_text;
  EXPECT_EQ(show.line_cursors[3].valid, true);
  tick(show, 600);
  apply(show, BotAction::use_station(ropes));  // 600 ms later: debounced, ignored entirely
  auto events = tick(show, 100);
  EXPECT_EQ(count_kind(events, EventKind::WrongAction), 0u);
  EXPECT_EQ(show.wrong_actions, 1u);
  EXPECT_EQ(show.patience_left_ms, full - 600 - 700);

  apply(show, BotAction::use_station(ropes));  // 700 ms after the first: counted, no second cover
  events = tick(show, 0);
  ASSERT_EQ(count_kind(events, EventKind::WrongAction), 1u);
  // The 0, 0 arguments mean nothing was in hand at the Ropes.
  EXPECT_EQ(events[0], make_event(EventKind::WrongAction, ropes, 0, 0));
  EXPECT_EQ(show.wrong_actions, 2u);
  EXPECT_EQ(show.stage_text, cover);

  // A wrong action that takes the last 600 ms botches the trick at once.
  tick(show, 700);
  ASSERT_EQ(show.phase, Phase::Rig);
  // Only 600 ms remain, exactly the cost of one wrong action.
  show.patience_left_ms = 600;
  apply(show, BotAction::use_station(ropes));
  EXPECT_EQ(show.phase, Phase::Result);
  EXPECT_EQ(show.last_grade, Grade::Botched);
}

// Using the candle at the Bellows is a listed accident pair, so the trick becomes an Accident at
// once. No WrongAction is raised, and the crowd laughs instead of jeering.
TEST(WrongActions, AnAccidentPairTurnsTheTrickIntoAnAccident) {
  Show show =
      announce(1, 3);  // hat-sings: step 1 is Bellows bare; candle at the bellows is an accident
  apply(show, BotAction::next());
  do_current_step(show);
  ASSERT_EQ(show.step_index, 1);
  pick(show, 7);
  apply(show, BotAction::use_station(uint8_t(Station::Bellows)));
  const auto events = tick(show, 0);
  EXPECT_EQ(show.last_grade, Grade::Accident);
  EXPECT_EQ(count_kind(events, EventKind::WrongAction), 0u);
  EXPECT_EQ(events.back(), make_event(EventKind::CrowdReacted, 2, uint8_t(Reaction::Laugh)));
}

// One tick covers 75 % of patience, passing the rider at 55 % and the low-patience warning
// together. The rider is added first. Its line stays on stage and its step becomes the third,
// while the warning only sets the mood and speaks no stalling line.
TEST(Patience, RiderAndWarningInTheSameTickKeepTheRiderOnStage) {
  Show show = announce(1, 3);  // hat-sings, rider at 55 %
  apply(show, BotAction::next());
  tick(show, 0);
  const uint32_t total = show.patience_total_ms;
  const auto events = tick(show, total - total / 4);
  EXPECT_EQ(kinds_of(events),
            (std::vector<EventKind>{EventKind::RiderAdded, EventKind::PatienceLow}));
  EXPECT_EQ(show.stage_text, trick_record(2).rider_line);
  EXPECT_EQ(show.step_count, 3);
  EXPECT_EQ(show.steps[2], trick_record(2).rider_step);
  EXPECT_EQ(show.stage_mood, 1);
  EXPECT_FALSE(show.line_cursors[1].valid) << "no stalling line was spoken";
}

// Running out of patience botches the trick, ends on a jeer and shows the trick's Botched outcome
// text.
TEST(Patience, RunningOutBotchesTheTrick) {
  Show show = show_in_rig();
  const auto events = tick(show, show.patience_total_ms);
  EXPECT_EQ(show.last_grade, Grade::Botched);
  EXPECT_EQ(events.back(), make_event(EventKind::CrowdReacted, 2, uint8_t(Reaction::Jeer)));
  EXPECT_EQ(show.stage_text, trick_record(0).outcomes[uint8_t(Grade::Botched)]);
}

// Finishes hat-tenant with `left` patience remaining and `wrong` counted wrong actions.
Grade finish_with(uint32_t left, uint32_t wrong) {
  // Does the first step, then holds the 800 ms TrapdoorRight for 700 ms. Setting patience to
  // `left` + 100 lets the final 100 ms tick finish the hold with exactly `left` remaining.
  Show show = show_in_rig();
  do_current_step(show);
  pick(show, 4);
  apply(show, BotAction::hold_station(uint8_t(Station::TrapdoorRight), true));
  tick(show, 700);
  show.patience_left_ms = left + 100;
  show.wrong_actions = wrong;
  tick(show, 100);
  EXPECT_EQ(show.phase, Phase::Result);
  // Botched stands in only if no grade was set, which the phase check above already flags.
  return show.last_grade.value_or(Grade::Botched);
}

TEST(Grading, PatienceAndWrongActionsDecideTheGrade) {
  // The total is hat-tenant's patience on night 1.
  const uint32_t total = 16000;
  struct Case {
    uint32_t left;
    uint32_t wrong;
    Grade grade;
  };
  // At least 55 % left with no wrong action is Perfect (8800 is Perfect, 8799 is Good). One wrong
  // action at 25 % (4000) is still Good, but 3999 is Shaky. Two wrong actions are Shaky even with
  // full patience.
  const Case cases[] = {
      {total * 55 / 100, 0, Grade::Perfect},
      {total * 55 / 100 - 1, 0, Grade::Good},
      {total * 25 / 100, 1, Grade::Good},
      {total * 25 / 100 - 1, 1, Grade::Shaky},
      {total * 25 / 100 - 1, 0, Grade::Shaky},
      {total, 1, Grade::Good},
      {total, 2, Grade::Shaky},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(finish_with(c.left, c.wrong), c.grade) << c.left << " left, " << c.wrong << " wrong";
  }
}

TEST(Views, HintLevelsHideWhatTheNightHides) {
  // Nights 0–1 use hint level 0, 2–3 use level 1 and 4–5 use level 2. The prop is shown only at
  // level 0; the station and its target are shown up to level 1.
  const uint8_t expected[] = {0, 0, 1, 1, 2, 2};  // nights 0..5
  for (uint8_t night = 0; night <= 5; ++night) {
    Show show = show_in_rig();
    show.night = night;
    tick(show, 0);
    const uint8_t hint = expected[night];
    EXPECT_EQ(show.step_view[0].show_prop, hint == 0) << int(night);
    EXPECT_EQ(show.step_view[0].show_station, hint <= 1) << int(night);
    EXPECT_EQ(show.station_view[uint8_t(Station::Cage)].target, hint <= 1) << int(night);
  }
  const Show show = show_in_rig();
  const StepView& view = show.step_view[0];
  EXPECT_TRUE(view.needs_prop);
  EXPECT_EQ(view.prop, 0);
  EXPECT_EQ(view.hold_ms, 900);
  EXPECT_EQ(view.station, uint8_t(Station::Cage));
  EXPECT_FALSE(view.done);
  // hat-tenant has two steps, so the third view stays default-constructed.
  EXPECT_EQ(show.step_view[2], StepView{});
}

}  // namespace
