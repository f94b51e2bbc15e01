// The event memory: learned flags, deliveries, surfacing, throws, bill and caption seats.
#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <vector>

#include "render/event_memory.h"
#include "render/render_state.h"
#include "sim/content.h"
#include "sim/show.h"

namespace {

// The first byte of a StepDone event is the station's index.
uint32_t step_done(Station s) { return make_event(EventKind::StepDone, uint8_t(s)); }
// The intensity goes in the first byte and the reaction in the second.
uint32_t crowd(Reaction r, uint8_t intensity) {
  return make_event(EventKind::CrowdReacted, intensity, uint8_t(r));
}
uint32_t sabotaged(Sabotage k) { return make_event(EventKind::Sabotaged, uint8_t(k)); }

struct MemoryTest : ::testing::Test {
  RenderState state;
  Show show = new_show(7, SaveData{});

  // Each call is one frame: all of that frame's cues are observed at time now, in ms.
  void frame(uint64_t now, std::vector<uint32_t> cues = {}) {
    observe_cues(state, show, now, cues);
  }
  EventMemory& memory() { return state.memory; }
};

TEST_F(MemoryTest, StartsWithNothingRemembered) {
  const EventMemory fresh;
  EXPECT_EQ(fresh.station_used_at[0], uint64_t(INT64_MAX));
  EXPECT_EQ(fresh.wrong_at[5], NEVER);
  EXPECT_FALSE(fresh.surfacing.has_value());
  EXPECT_EQ(fresh.bill.face, Face::Text);
  EXPECT_TRUE(fresh.bill.lines.empty());
  EXPECT_EQ(fresh.caption_chooser.captions_made, 0u);
}

// Index 1 is the left trapdoor and index 2 the right. Either trapdoor teaches the one shared
// Trapdoors hint.
TEST_F(MemoryTest, StepsTeachTheirOwnGestureAndTrapdoorsShareOne) {
  frame(100, {step_done(Station::TrapdoorLeft)});
  frame(200, {step_done(Station::TrapdoorRight)});
  const auto& learned = memory().hint_learned;
  EXPECT_TRUE(learned[size_t(HintKind::Trapdoors)]);
  EXPECT_FALSE(learned[size_t(HintKind::Bellows)]);
  EXPECT_EQ(memory().station_used_at[1], 100u);
  EXPECT_EQ(memory().station_used_at[2], 200u);

  frame(300, {step_done(Station::Bellows)});
  // Only the Trapdoors and Bellows flags may be set; Take and the rest stay unlearned.
  std::array<bool, HINT_KIND_COUNT> expected{};
  expected[size_t(HintKind::Trapdoors)] = expected[size_t(HintKind::Bellows)] = true;
  EXPECT_EQ(learned, expected);
}

TEST_F(MemoryTest, AStepThatEmptiesTheHandRecordsWhatWasHeldAFrameAgo) {
  show.holding = true;
  show.held_prop = 4;
  // This frame only lets the memory see prop 4 in hand.
  frame(100);
  show.holding = false;  // the step used the prop up
  // The hand is empty now, but the delivery is recorded from the previous frame's hand.
  frame(116, {step_done(Station::TrapdoorRight)});
  EXPECT_TRUE(memory().station_delivered[2].shown);
  EXPECT_EQ(memory().station_delivered[2].prop, 4);

  // Ropes is index 0, and the hand was empty in both frames, so nothing is recorded as shown.
  frame(132, {step_done(Station::Ropes)});  // bare hands now, and a frame ago
  EXPECT_FALSE(memory().station_delivered[0].shown);
}

TEST_F(MemoryTest, WrongActionsSurfaceTheHeldPropBesideTheStation) {
  const uint8_t turnip = 2;
  show.stage_mood = 2;  // stands centre stage at 445: left of the middle
  // The cue carries the Cage station, a flag byte of 1 and the turnip as the prop byte, which come
  // back below as carried and prop.
  frame(500, {make_event(EventKind::WrongAction, uint8_t(Station::Cage), 1, turnip)});
  ASSERT_TRUE(memory().surfacing.has_value());
  const Surfacing& s = *memory().surfacing;
  EXPECT_STREQ(s.text, prop_record(turnip).surfacing_line);
  EXPECT_EQ(s.from_x, 600.0f);
  EXPECT_EQ(s.to_x, 540.0f);
  EXPECT_TRUE(s.carried);
  EXPECT_EQ(s.prop, turnip);
  // caption_right follows which side of the middle the magician stands on: true at 445, and false
  // at 757 further down.
  EXPECT_TRUE(s.caption_right);
  // Index 4 is the Cage.
  EXPECT_EQ(memory().wrong_at[4], 500u);

  show.stage_mood = 3;  // in his cabinet at 757
  frame(600, {make_event(EventKind::WrongAction, uint8_t(Station::Ropes), 0, 0)});
  // With a flag byte of 0 the surfacing line is empty, even though prop byte 0 names a prop.
  EXPECT_STREQ(memory().surfacing->text, "");
  EXPECT_EQ(memory().surfacing->to_x, 390.0f);
  EXPECT_FALSE(memory().surfacing->caption_right);

  // A new trick closes the trapdoors but remembers where the player fumbled.
  frame(700, {step_done(Station::Cage), make_event16(EventKind::TrickAnnounced, 0, 3)});
  // The step was done in this same frame, yet its time reads NEVER, so the announcement's reset is
  // applied after it.
  EXPECT_EQ(memory().station_used_at[4], NEVER);
  EXPECT_EQ(memory().wrong_at[4], 500u);
  EXPECT_FALSE(memory().surfacing.has_value());
}

TEST_F(MemoryTest, AJeerThrowsTwoPerIntensityPlusTwoAndEachLandsForFourSeconds) {
  // Intensity 2 gives 2 * 2 + 2 = 6 throws.
  frame(1000, {crowd(Reaction::Jeer, 2)});
  const std::vector<Throw>& throws = memory().throws;
  ASSERT_EQ(throws.size(), 6u);
  // Even throws start from the left at 60 + 18 * (j / 2), and odd throws from the right at 891 -
  // 18 * (j / 2).
  const float start_x[] = {60, 891, 78, 873, 96, 855};
  // The targets step by 37 from 380.
  const float target_x[] = {380, 417, 454, 491, 528, 565};
  for (size_t j = 0; j < 6; ++j) {
    EXPECT_EQ(throws[j].start_ms, 1000u + 160u * j);
    EXPECT_EQ(throws[j].start_x, start_x[j]);
    EXPECT_EQ(throws[j].start_y, 90.0f + 12.0f * float(j));
    EXPECT_EQ(throws[j].target_x, target_x[j]);
  }
  // throws is a reference, so it sees the live vector. The first throw, started at 1000, is 3999
  // ms old here and stays; at 5000 it is exactly 4000 ms old and is dropped.
  frame(4999);
  EXPECT_EQ(throws.size(), 6u);
  frame(5000);
  EXPECT_EQ(throws.size(), 5u);
  EXPECT_EQ(throws.front().start_ms, 1160u);
}

TEST_F(MemoryTest, OneReactionPerMillisecondAndTheCrowdSpeaksFirst) {
  // The crowd is listed first within the same millisecond: its applause makes the caption, and the
  // sabotage is only recorded.
  frame(1000, {crowd(Reaction::Applause, 1), sabotaged(Sabotage::ShowWires)});
  EXPECT_EQ(memory().captions.size(), 1u);
  EXPECT_EQ(memory().last_caption_request.reaction, Reaction::Applause);
  EXPECT_EQ(memory().last_sabotage.kind, Sabotage::ShowWires);

  // With the sabotage listed first, it makes a Murmur caption and the applause still follows.
  // captions_made counts every caption made, while captions holds only those still shown.
  frame(2000, {sabotaged(Sabotage::ShowWires), crowd(Reaction::Applause, 1)});
  EXPECT_EQ(memory().caption_chooser.captions_made, 3u);
  EXPECT_EQ(memory().captions.size(), 2u);
  EXPECT_EQ(memory().captions[0].reaction, Reaction::Murmur);
  EXPECT_EQ(memory().captions[1].reaction, Reaction::Applause);

  // The show plays any kind past ShowWires as WrongVolunteer and passes the
  // action's own byte on in the cue: the house still laughs at it.
  frame(3000, {make_event(EventKind::Sabotaged, 7)});
  EXPECT_EQ(memory().last_sabotage.kind, Sabotage::WrongVolunteer);
  EXPECT_EQ(memory().last_sabotage.at, 3000u);
  EXPECT_EQ(memory().captions.back().reaction, Reaction::Laugh);

  // A sabotage at time 0 finds no reaction handed on before it.
  state = RenderState{};
  frame(0, {sabotaged(Sabotage::DropFalseBottom)});
  EXPECT_EQ(memory().captions.size(), 1u);
  EXPECT_EQ(memory().last_caption_request.reaction, Reaction::Gasp);
}

TEST_F(MemoryTest, CaptionsAlternateBoxesAndWalkTheirSeats) {
  // The seats alternate between boxes: 0 and 1 are in one, 6 in the other.
  const uint8_t expected[] = {0, 6, 1};
  for (uint64_t i = 0; i < 3; ++i) {
    memory().now_ms = 1000 * (i + 1);
    show_caption(memory(), Reaction::Laugh, 2, 0.0f);
    EXPECT_EQ(memory().captions.back().seat, expected[i]) << "caption " << i;
    EXPECT_EQ(memory().captions.back().created_at, memory().now_ms);
  }
  EXPECT_EQ(memory().captions.size(), 2u);  // the bubble over seat 0 made way
  EXPECT_EQ(memory().captions.front().seat, 6);

  // 2600 ms after the last one every earlier bubble has gone.
  memory().now_ms = 5600;
  show_caption(memory(), Reaction::Laugh, 2, 0.0f);
  EXPECT_EQ(memory().captions.size(), 1u);
}

TEST_F(MemoryTest, AQuieterReactionSeatsOnlyTheSeatsThatJoinIt) {
  // Left box at intensity 1: seats 0, 1, 4 and 5. Caption number 6 takes candidate 3.
  memory().last_caption_seat = 7;
  memory().caption_chooser.captions_made = 6;
  memory().now_ms = 100;
  show_caption(memory(), Reaction::Gasp, 1, 0.0f);
  EXPECT_EQ(memory().captions.back().seat, 5);
}

TEST_F(MemoryTest, PickingRenewsTheNameOnlyWhenTheHandChanges) {
  show.holding = true;
  show.held_prop = 3;
  frame(100);
  // Holding the same prop keeps the first pick time of 100.
  frame(900);
  EXPECT_EQ(memory().picked_at, 100u);
  show.holding = false;
  // An empty hand followed by taking a prop again renews the time at 1100.
  frame(1000);
  show.holding = true;
  frame(1100);
  EXPECT_EQ(memory().picked_at, 1100u);
  // Switching props while still holding also renews the time.
  show.held_prop = 5;
  frame(1200);
  EXPECT_EQ(memory().picked_at, 1200u);
}

TEST_F(MemoryTest, TheBillIsRefittedOnlyWhenItsTextChanges) {
  show.phase = Phase::Rig;
  show.stage_text = "Observe this empty hat tonight.";
  frame(100);
  EXPECT_EQ(memory().bill_changed_at, 100u);
  ASSERT_FALSE(memory().bill.lines.empty());
  // The same text in a later frame leaves the fitted bill and its time alone.
  frame(200);
  EXPECT_EQ(memory().bill_changed_at, 100u);

  // A sabotage that changes the line keeps the interrupted bill for the change-over.
  show.stage_text = "And it shall appear at once.";
  // The text changes in the same frame as a sabotage, so the previous fitted bill is kept as
  // old_bill.
  frame(300, {sabotaged(Sabotage::DropFalseBottom)});
  EXPECT_EQ(memory().bill_changed_at, 300u);
  ASSERT_TRUE(memory().old_bill.has_value());
  EXPECT_EQ(memory().old_bill_at, 300u);
  // The kept lines equal a fresh fit of the previous text.
  EXPECT_EQ(memory().old_bill->lines, fit_bill(state.fonts, "Observe this empty hat tonight.").lines);

  // An ordinary change of line keeps no old bill.
  show.stage_text = "Something else entirely.";
  frame(400);
  // old_bill_at keeps 300, while the current bill follows the new text.
  EXPECT_EQ(memory().old_bill_at, 300u);
  EXPECT_EQ(memory().bill_text, show.stage_text);
}

TEST_F(MemoryTest, ANewNightClearsTheHouseButNotWhatWasLearned) {
  show.takings = 420;
  // PropPicked teaches the Take hint; the jeer leaves throws and a caption, and the sabotage is
  // recorded.
  frame(100, {make_event(EventKind::PropPicked, 1), crowd(Reaction::Jeer, 1),
              sabotaged(Sabotage::WrongVolunteer)});
  // NightBegan snapshots the takings so the night-end card can count tonight's share.
  frame(200, {make_event(EventKind::NightBegan, 2)});
  EXPECT_EQ(memory().night_start_takings, 420u);
  EXPECT_TRUE(memory().captions.empty());
  EXPECT_TRUE(memory().throws.empty());
  EXPECT_FALSE(memory().last_sabotage.kind.has_value());
  EXPECT_TRUE(memory().hint_learned[size_t(HintKind::Take)]);
  // The last seat survives the new night, so seat alternation carries on.
  EXPECT_TRUE(memory().last_caption_seat.has_value());
}

TEST(MagicianStageX, FollowsTheMoodAndWobblesAfterASabotage) {
  EventMemory memory;
  // Mood 2 stands at 445 and mood 3 at 757; with no sabotage remembered, time 0 stays at 445.
  EXPECT_FLOAT_EQ(magician_stage_x(memory, 2, 5000), 445.0f);
  EXPECT_FLOAT_EQ(magician_stage_x(memory, 3, 5000), 757.0f);
  EXPECT_FLOAT_EQ(magician_stage_x(memory, 0, 0), 445.0f);
  memory.last_sabotage = {Sabotage::ShowWires, 1000};
  // 350 ms after the sabotage the wobble has decayed to 0.5625 of its 12-pixel amplitude, and
  // sin(5) is about -0.959, giving about -6.47, so x is about 438.5.
  const float wobble = (1.0f - 350.0f / 800.0f) * 12.0f * std::sin(350.0f / 70.0f);
  EXPECT_FLOAT_EQ(magician_stage_x(memory, 2, 1350), 445.0f + wobble);
  // At 1800 ms, exactly 800 ms after the sabotage, the wobble is gone; at 999 ms the sabotage has
  // not happened yet.
  EXPECT_FLOAT_EQ(magician_stage_x(memory, 2, 1800), 445.0f);
  EXPECT_FLOAT_EQ(magician_stage_x(memory, 2, 999), 445.0f);
}

}  // namespace
