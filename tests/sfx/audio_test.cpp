// The audio state with the recording engine and a driven clock: which sounds
// the show's events and phases start and stop, the wait for the bank, cuts,
// music and its level, the one device attempt and mute.
#include "sfx/audio.h"

#include <gtest/gtest.h>

#include "fixtures.h"
#include "sfx/recording_engine.h"

namespace {

using sfx_test::bank_with_music;
using sfx_test::substitute_bank;

// Stations as plain bytes, so they can go straight into an event word's first byte and index
// station_wanted and station_loops.
constexpr uint8_t ROPES = uint8_t(Station::Ropes);
constexpr uint8_t BELLOWS = uint8_t(Station::Bellows);
constexpr uint8_t TROLLEY = uint8_t(Station::Trolley);

// Both data bytes default to zero, so events that carry no data need only their kind.
uint32_t event(EventKind kind, uint8_t b1 = 0, uint8_t b2 = 0) {
  return make_event(kind, b1, b2);
}

// Starts from a fresh show on empty save data and sets only the phase, the patience fraction and
// the ending; every other field is what new_show gives.
Show show_in(Phase phase, float patience = 1.0f, std::optional<Ending> ending = std::nullopt) {
  Show show = new_show(1, SaveData{});
  show.phase = phase;
  show.patience_fraction = patience;
  show.ending = ending;
  return show;
}

// The factory counts its calls and keeps a raw pointer to the recording engine it hands over, so
// tests can still inspect playbacks after ownership moves into the audio state. The bank reaches
// the state only through the promise, which the test fulfils by hand.
class AudioTest : public ::testing::Test {
 protected:
  // Not owning; it stays null until open_device calls the factory, so played_since, playing and
  // last need a device opened first.
  RecordingEngine* engine = nullptr;
  uint32_t opened = 0;
  // A promise takes one value, so arrive can be called at most once per test unless the promise is
  // replaced.
  std::promise<SoundBank> channel;
  // The lambda captures this, so it stays valid only while this fixture object lives; the false
  // flag leaves the state unmuted, so open_device will call it.
  AudioState audio = new_audio_state(false, [this] {
    ++opened;
    auto made = std::make_unique<RecordingEngine>();
    engine = made.get();
    return made;
  });
  // The driven clock in milliseconds: a putback started at 2000 is cut at 2500 by its half-second
  // cut.
  uint64_t now = 0;

  // The state polls this future for the bank; until set_value runs, poll finds nothing and sounds
  // wait or are dropped.
  void SetUp() override { audio.bank_channel = channel.get_future(); }

  // Polling right after the value is set is what lets the state pick up the bank and start
  // anything still waiting at the current time.
  void arrive(SoundBank bank) {
    channel.set_value(std::move(bank));
    poll(audio, now);
  }
  void open_with(SoundBank bank) {
    open_device(audio);
    arrive(std::move(bank));
  }
  // An empty list still runs the state at now, which is how the cut tests advance time without new
  // events.
  void events(std::vector<uint32_t> words) { play_events(audio, words, now); }
  void phase(Phase phase, float patience = 1.0f, std::optional<Ending> ending = std::nullopt) {
    update_for_phase(audio, show_in(phase, patience, ending));
  }

  // Callers take playbacks.size() before a step and pass it here to get only the names that step
  // started.
  std::vector<std::string_view> played_since(size_t first) const {
    std::vector<std::string_view> names;
    for (size_t i = first; i < engine->playbacks.size(); ++i)
      names.push_back(engine->playbacks[i].name);
    return names;
  }
  // Counts playbacks of that name the engine reports as still playing, not every one ever started.
  size_t playing(std::string_view name) const { return engine->playing(name).size(); }
  const Playback& last() const { return engine->playbacks.back(); }
};

// Each case is fed alone and compared with just the sounds it added. Some events add two sounds,
// the step plus the station's own, and some add none. Sabotage 3 and 250 both give the volunteer
// sound. A laugh at intensity 5 gives laugh-2, and an Accident reaction gives the murmur. A Murmur
// reaction plays nothing.
TEST_F(AudioTest, EventsPlayTheirSounds) {
  open_with(bank_with_music());
  struct Case {
    uint32_t event;
    std::vector<std::string_view> sounds;
  };
  const Case cases[] = {
      {event(EventKind::NightBegan, 1), {"m-sfx-curtain"}},
      {event(EventKind::NightOver, 1), {"m-sfx-curtain"}},
      {event(EventKind::TrickAnnounced), {}},
      {event(EventKind::WeekEnded), {}},
      {event(EventKind::PropPicked, 3), {"m-sfx-pickup"}},
      {event(EventKind::PropPutBack, 3), {"m-sfx-putback"}},
      {event(EventKind::StepDone, ROPES), {"m-sfx-step-ok"}},
      {event(EventKind::StepDone, uint8_t(Station::TrapdoorRight)),
       {"m-sfx-step-ok", "m-sfx-trapdoor"}},
      {event(EventKind::StepDone, uint8_t(Station::Cage)), {"m-sfx-step-ok", "m-sfx-pigeons"}},
      {event(EventKind::WrongAction, 4, 1), {"m-sfx-step-wrong"}},
      {event(EventKind::RiderAdded), {"m-sfx-clock"}},
      {event(EventKind::PatienceLow), {"m-sfx-clock"}},
      {event(EventKind::Sabotaged, 0), {"m-sab-false-bottom"}},
      {event(EventKind::Sabotaged, 1), {"m-sab-wires"}},
      {event(EventKind::Sabotaged, 2), {"m-sab-volunteer"}},
      {event(EventKind::Sabotaged, 3), {"m-sab-volunteer"}},  // as the show plays it
      {event(EventKind::Sabotaged, 250), {"m-sab-volunteer"}},
      {event(EventKind::CrowdReacted, 0, uint8_t(Reaction::Gasp)), {"m-crowd-gasp-0"}},
      {event(EventKind::CrowdReacted, 5, uint8_t(Reaction::Laugh)), {"m-crowd-laugh-2"}},
      {event(EventKind::CrowdReacted, 1, uint8_t(Reaction::Accident)), {"m-crowd-murmur-1"}},
      {event(EventKind::CrowdReacted, 2, uint8_t(Reaction::Murmur)), {}},
      {event(EventKind::TrickGraded, uint8_t(Grade::Shaky)), {"m-sting-shaky"}},
      {event(EventKind::HoldBegan, ROPES), {"m-sfx-rope"}},
      {event(EventKind::HoldBegan, uint8_t(Station::TrapdoorLeft)), {"m-snd-crank"}},
      {event(EventKind::HoldBegan, uint8_t(Station::Cage)), {}},
      {event(EventKind::HoldBegan, 9), {}},  // no such station
  };
  for (const Case& c : cases) {
    // Taken before each event so one case's sounds never count toward the next.
    const size_t before = engine->playbacks.size();
    events({c.event});
    // Hex makes a failing case show the packed event word.
    EXPECT_EQ(played_since(before), c.sounds) << "event word " << std::hex << c.event;
  }
  // played_count must match every playback the engine saw across all the cases above.
  EXPECT_EQ(audio.played_count, engine->playbacks.size());

  // The crank plays once from its start; the settings table does not reach it.
  const Playback& crank = *engine->playing("m-snd-crank").front();
  EXPECT_FALSE(crank.loop);
  EXPECT_EQ(crank.start_s, 0.0);
}

// With the substitute bank only, every entry whose substitute is not None plays as a one-shot.
// Entries with None have no sound in the bank: the music tracks and the crank. Those stay silent,
// and the first sound after them is the ambience murmur that Rig starts.
TEST_F(AudioTest, NothingDeliveredPlaysEverySubstituteAndNoMusicOrCrank) {
  open_with(substitute_bank());
  for (const CatalogueEntry& entry : SOUND_BANK_ENTRIES) {
    const size_t before = engine->playbacks.size();
    play_one_shot(audio, entry.id, now);
    const bool expected = entry.substitute != Substitute::None;
    EXPECT_EQ(engine->playbacks.size(), before + (expected ? 1 : 0)) << entry.name;
    if (expected) {
      EXPECT_EQ(last().name, entry.name);
    }
  }
  // 34 of the 42 catalogue entries; the other 8 are the seven music tracks and the crank.
  EXPECT_EQ(engine->playbacks.size(), 34u);

  const size_t before = engine->playbacks.size();
  events({event(EventKind::HoldBegan, uint8_t(Station::TrapdoorLeft))});
  phase(Phase::Title);
  phase(Phase::Ending, 1.0f, Ending::TakeTheBow);
  EXPECT_TRUE(played_since(before).empty());
  // No track was in the bank, so music stays unset even though Title and Ending asked for one.
  EXPECT_FALSE(audio.music);
  phase(Phase::Rig);
  EXPECT_EQ(played_since(before), std::vector<std::string_view>{"m-crowd-murmur-0"});
}

// The ambience starts on NightCard, looping 0 to 9 s at -9 dB. A Murmur reaction retunes its level
// with a 0.35 s fade: intensity 5 gives -5 dB and intensity 1 gives -7 dB. A graded trick brings
// it back to -9 dB.
TEST_F(AudioTest, TheMurmurOfTheHouse) {
  open_with(substitute_bank());
  phase(Phase::NightCard);
  ASSERT_TRUE(audio.ambience);
  EXPECT_EQ(last().name, "m-crowd-murmur-0");
  EXPECT_EQ(last().loop, (LoopStretch{0.0, 9.0}));
  EXPECT_EQ(last().volume_db, -9.0f);
  const size_t murmur_index = engine->playbacks.size() - 1;
  // The playback is read by index each time rather than held by reference, because the graded
  // trick below adds a playback to the list.
  const auto murmur = [&] { return engine->playbacks[murmur_index]; };

  events({event(EventKind::CrowdReacted, 5, uint8_t(Reaction::Murmur))});
  EXPECT_EQ(murmur().volume_db, -5.0f);
  EXPECT_EQ(murmur().volume_fade_s, 0.35f);
  events({event(EventKind::CrowdReacted, 1, uint8_t(Reaction::Murmur))});
  EXPECT_EQ(murmur().volume_db, -7.0f);
  events({event(EventKind::TrickGraded, uint8_t(Grade::Good))});
  EXPECT_EQ(murmur().volume_db, -9.0f);

  // The ambience carries through these phases without restarting, so one murmur is still playing;
  // NightEnd is what fades it out.
  for (const Phase p : {Phase::Announce, Phase::Rig, Phase::Result, Phase::Between}) phase(p);
  EXPECT_EQ(playing("m-crowd-murmur-0"), 1u);
  phase(Phase::NightEnd);
  EXPECT_EQ(playing("m-crowd-murmur-0"), 0u);
  EXPECT_EQ(murmur().stop_fade_s, 0.35f);
  EXPECT_FALSE(audio.ambience);
}

// A second HoldBegan for the same station fades the first loop out over 0.35 s and starts a fresh
// one, so only one plays. Rope loops 0.1 to 6.4 s, trolley 0.0 to 6.4 s, and bellows takes its +12
// dB gain from its settings. A graded trick stops every station loop and clears station_wanted
// before the sting.
TEST_F(AudioTest, StationLoopsFollowTheHolds) {
  open_with(substitute_bank());
  events({event(EventKind::HoldBegan, ROPES), event(EventKind::HoldBegan, ROPES)});
  EXPECT_EQ(playing("m-sfx-rope"), 1u);  // the first was faded out for the second
  EXPECT_EQ(engine->playbacks[0].stop_fade_s, 0.35f);
  EXPECT_EQ(last().loop, (LoopStretch{0.1, 6.4}));

  events({event(EventKind::HoldEnded, ROPES)});
  EXPECT_EQ(playing("m-sfx-rope"), 0u);
  EXPECT_FALSE(audio.station_wanted[ROPES]);

  events({event(EventKind::HoldBegan, ROPES), event(EventKind::HoldBegan, BELLOWS),
          event(EventKind::HoldBegan, TROLLEY)});
  EXPECT_EQ(engine->playing("m-sfx-bellows").front()->volume_db, 12.0f);
  EXPECT_EQ(engine->playing("m-sfx-trolley").front()->loop, (LoopStretch{0.0, 6.4}));
  events({event(EventKind::TrickGraded, uint8_t(Grade::Perfect))});
  for (const char* loop : {"m-sfx-rope", "m-sfx-bellows", "m-sfx-trolley"})
    EXPECT_EQ(playing(loop), 0u) << loop;
  EXPECT_EQ(audio.station_wanted, (std::array<bool, STATION_COUNT>{}));
  EXPECT_EQ(last().name, "m-sting-perfect");
}

// Before the bank arrives, holds only record which stations are wanted. Ropes began and ended, so
// only the trolley sounds on arrival. That holds even at 5000 ms, well past the one-second wait
// for one-shots, because station loops are kept by want rather than by age.
TEST_F(AudioTest, AHoldThatBeganWhileLoadingSoundsWhenTheBankArrives) {
  open_device(audio);
  events({event(EventKind::HoldBegan, TROLLEY), event(EventKind::HoldBegan, ROPES),
          event(EventKind::HoldEnded, ROPES)});
  EXPECT_TRUE(engine->playbacks.empty());
  now = 5000;
  arrive(substitute_bank());
  EXPECT_EQ(played_since(0), std::vector<std::string_view>{"m-sfx-trolley"});
  EXPECT_TRUE(audio.station_loops[TROLLEY]);
}

// One-shots requested before the bank wait in a queue of at most eight. The ninth request,
// Pigeons, is dropped. On arrival at 2000, the clock requested at 0 is 2000 ms old and is dropped.
// The seven requested at 1000 are exactly 1000 ms old and still play, in request order.
TEST_F(AudioTest, OneShotsWaitASecondForTheBank) {
  open_device(audio);
  play_one_shot(audio, effect_sound(EffectKind::Clock), now);  // two seconds before arrival
  now = 1000;
  const EffectKind fresh[] = {EffectKind::Pickup,    EffectKind::Putback,  EffectKind::StepOk,
                              EffectKind::StepWrong, EffectKind::Trapdoor, EffectKind::Rope,
                              EffectKind::Bellows};
  for (const EffectKind kind : fresh) play_one_shot(audio, effect_sound(kind), now);
  play_one_shot(audio, effect_sound(EffectKind::Pigeons), now);  // the ninth
  EXPECT_EQ(audio.pending_count, 8u);

  now = 2000;
  poll(audio, now);
  EXPECT_TRUE(engine->playbacks.empty());  // still loading
  arrive(substitute_bank());
  EXPECT_EQ(played_since(0),
            (std::vector<std::string_view>{"m-sfx-pickup", "m-sfx-putback", "m-sfx-step-ok",
                                           "m-sfx-step-wrong", "m-sfx-trapdoor", "m-sfx-rope",
                                           "m-sfx-bellows"}));
  EXPECT_EQ(audio.pending_count, 0u);

  // The putback's half-second cut counts from its late start.
  const Playback& putback = engine->playbacks[1];
  poll(audio, 2499);
  EXPECT_FALSE(putback.stopped);
  poll(audio, 2500);
  EXPECT_TRUE(putback.stopped);
  EXPECT_EQ(putback.stop_fade_s, 0.35f);
}

// Without a device, requests are not queued at all. Opening later and delivering the bank brings
// none of them back.
TEST_F(AudioTest, NothingWaitsWithoutADevice) {
  play_one_shot(audio, effect_sound(EffectKind::Clock), now);
  events({event(EventKind::PropPicked)});
  EXPECT_EQ(audio.pending_count, 0u);
  open_device(audio);
  arrive(substitute_bank());
  EXPECT_TRUE(engine->playbacks.empty());
}

// The clock is cut 1200 ms after it starts at 100, so it stops at 1300 and not at 1299. The
// accident sting starts 0.15 s into its sound and is cut 2.6 s after it starts, at 2700. Once both
// cuts have fired, the timed list is empty.
TEST_F(AudioTest, CutsAndStartOffsets) {
  open_with(substitute_bank());
  now = 100;
  events({event(EventKind::PatienceLow), event(EventKind::TrickGraded, uint8_t(Grade::Accident)),
          event(EventKind::PropPicked)});
  const Playback& clock = engine->playbacks[0];
  const Playback& sting = engine->playbacks[1];
  EXPECT_EQ(sting.start_s, 0.15);  // the engine starts it at 0 when that is past its end
  events({});
  now = 1299;
  events({});
  EXPECT_FALSE(clock.stopped);
  now = 1300;
  events({});
  EXPECT_TRUE(clock.stopped);
  EXPECT_FALSE(sting.stopped);
  now = 2700;
  events({});
  EXPECT_TRUE(sting.stopped);
  EXPECT_FALSE(engine->playbacks[2].stopped);  // the pickup has no cut
  EXPECT_TRUE(audio.timed.empty());
}

// Title music plays at -6 dB, looping its whole length, and fades out over 0.6 s when the night
// begins. The show track then runs across the night phases without restarting. Patience of 0.29 in
// Rig swaps it for the hurry track, and Result brings the show track back. Ending tracks play
// once. An Ending with no ending chosen gives the shoulder track, and set_music replaces whatever
// track is playing.
TEST_F(AudioTest, MusicFollowsThePhase) {
  open_with(bank_with_music());
  phase(Phase::Title);
  EXPECT_EQ(last().name, "m-mus-title");
  EXPECT_EQ(last().volume_db, -6.0f);
  EXPECT_EQ(last().loop, LoopStretch::whole());

  const size_t before = engine->playbacks.size();
  for (const Phase p : {Phase::NightCard, Phase::Announce, Phase::Rig, Phase::Result})
    phase(p, 0.5f);
  EXPECT_EQ(engine->playing("m-mus-title").size(), 0u);
  // before - 1 is the title track, the last playback before the loop.
  EXPECT_EQ(engine->playbacks[before - 1].stop_fade_s, 0.6f);
  phase(Phase::Announce);
  phase(Phase::Rig, 0.5f);
  EXPECT_EQ(played_since(before),
            (std::vector<std::string_view>{"m-crowd-murmur-0", "m-mus-show"}));

  phase(Phase::Rig, 0.29f);
  EXPECT_EQ(last().name, "m-mus-hurry");
  EXPECT_EQ(playing("m-mus-show"), 0u);
  // before + 1 is the show track, started right after the murmur.
  EXPECT_EQ(engine->playbacks[before + 1].stop_fade_s, 0.6f);
  phase(Phase::Result, 0.29f);
  EXPECT_EQ(last().name, "m-mus-show");
  EXPECT_EQ(playing("m-mus-hurry"), 0u);

  phase(Phase::Ending, 1.0f, Ending::Cabbaged);
  EXPECT_EQ(last().name, "m-mus-end-cabbage");
  EXPECT_FALSE(last().loop);  // ending tracks play once
  phase(Phase::Ending, 1.0f, Ending::Cabbaged);
  EXPECT_EQ(last().name, "m-mus-end-cabbage");
  // Two ending tracks in a row replace each other, though they share a group.
  phase(Phase::Ending);
  EXPECT_EQ(last().name, "m-mus-end-shoulder");
  EXPECT_EQ(playing("m-mus-end-cabbage"), 0u);
  set_music(audio, MusicTrack::EndClosed);
  EXPECT_EQ(last().name, "m-mus-end-closed");
  EXPECT_EQ(playing("m-mus-end-shoulder"), 0u);
  EXPECT_EQ(engine->playing("m-mus-end-closed").size(), 1u);
}

TEST_F(AudioTest, TheVolumeLineRestartsTheMusicAtItsLevel) {
  open_with(bank_with_music());
  phase(Phase::Title);
  const size_t first = engine->playbacks.size() - 1;

  change_volume(audio);  // soft
  EXPECT_EQ(engine->playbacks[first].stop_fade_s, 0.01f);
  EXPECT_EQ(last().name, "m-mus-title");
  EXPECT_EQ(last().volume_db, -16.0f);
  EXPECT_EQ(playing("m-mus-title"), 1u);

  change_volume(audio);  // off
  EXPECT_EQ(audio.volume_level, VOLUME_OFF);
  EXPECT_EQ(playing("m-mus-title"), 0u);
  phase(Phase::Title);
  EXPECT_EQ(playing("m-mus-title"), 0u);

  change_volume(audio);  // loud
  EXPECT_EQ(audio.volume_level, VOLUME_LOUD);
  EXPECT_EQ(playing("m-mus-title"), 0u);  // no track was playing to restart...
  phase(Phase::Title);                    // ...so the next frame starts it
  EXPECT_EQ(last().name, "m-mus-title");
  EXPECT_EQ(last().volume_db, -6.0f);
}

// A factory that returns null still counts as the one attempt. A second open_device does not call
// it again, and afterwards nothing plays or queues.
TEST_F(AudioTest, TheDeviceIsTriedOnceAndAFailureIsSilence) {
  audio.open_engine = [this] {
    ++opened;
    return std::unique_ptr<AudioEngine>();
  };
  open_device(audio);
  open_device(audio);
  EXPECT_EQ(opened, 1u);
  EXPECT_EQ(audio.open_count, 1u);
  arrive(bank_with_music());
  events({event(EventKind::PropPicked), event(EventKind::HoldBegan, ROPES)});
  phase(Phase::Title);
  EXPECT_EQ(audio.played_count, 0u);
  EXPECT_EQ(audio.pending_count, 0u);
}

// Replacing the promise destroys the old one without a value, so the future holds a broken_promise
// error. Poll then drops the channel and the waiting pickup, and leaves no bank.
TEST_F(AudioTest, ALoaderThatEndsWithoutABankLeavesTheRunSilent) {
  open_device(audio);
  play_one_shot(audio, effect_sound(EffectKind::Pickup), now);
  channel = std::promise<SoundBank>();  // the old promise is broken
  poll(audio, now);
  EXPECT_FALSE(audio.bank);
  EXPECT_FALSE(audio.bank_channel.valid());
  EXPECT_EQ(audio.pending_count, 0u);
  events({event(EventKind::PropPicked)});
  phase(Phase::Title);
  EXPECT_TRUE(engine->playbacks.empty());
}

// Muted with a missing folder, the loader still builds the 34 substitutes, but the factory is
// never called. Events, phases and volume changes then play nothing. close_audio joins the loader
// thread.
TEST(Mute, AMutedRunDecodesEverythingAndPlaysNothing) {
  uint32_t opened = 0;
  AudioState audio = start_audio("/nonexistent/gantrybell", true, [&] {
    ++opened;
    return std::make_unique<RecordingEngine>();
  });
  open_device(audio);
  ASSERT_TRUE(wait_for_bank(audio, std::chrono::seconds(30), 0));
  EXPECT_EQ(catalogue_sounds_in_bank(*audio.bank), 34u);
  EXPECT_EQ(catalogue_sounds_from_files(*audio.bank), 0u);

  const std::vector<uint32_t> words = {event(EventKind::NightBegan, 1),
                                       event(EventKind::HoldBegan, ROPES),
                                       event(EventKind::CrowdReacted, 2, uint8_t(Reaction::Laugh))};
  play_events(audio, words, 10);
  update_for_phase(audio, show_in(Phase::Rig));
  change_volume(audio);
  EXPECT_EQ(opened, 0u);
  EXPECT_EQ(audio.open_count, 0u);
  EXPECT_EQ(audio.played_count, 0u);
  EXPECT_EQ(audio.pending_count, 0u);
  EXPECT_FALSE(audio.music);
  close_audio(audio);
  EXPECT_FALSE(audio.loader.joinable());
}

// Closing straight after starting stops and joins the loader and invalidates the bank channel. A
// null factory is fine here because no device is opened.
TEST(Mute, ClosingWhileLoadingStopsTheLoader) {
  AudioState audio = start_audio("/nonexistent/gantrybell", false, nullptr);
  close_audio(audio);
  EXPECT_FALSE(audio.loader.joinable());
  EXPECT_FALSE(audio.bank_channel.valid());
}

}  // namespace
