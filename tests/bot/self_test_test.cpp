// The self-test as the program runs it (with no delivery, with a small one),
// the exact form of its report, and the messages of the checks it fails on.
#include "bot/self_test.h"

#include <gtest/gtest.h>

#include <cstdlib>

#include "../desk_gfx/fixtures.h"
#include "../sfx/fixtures.h"
#include "../text/test_fonts.h"
#include "bot/self_test_checks.h"
#include "bot/text_fit.h"

namespace {

namespace fs = std::filesystem;

// Points ORLOP_GAME_ROOT (and, when given, the current folder) somewhere for
// one test, and puts both back afterwards.
class ScopedGameRoot {
 public:
  // The working folder is read in the initializer, before the body can change it, so the
  // destructor returns to the folder the test started in.
  explicit ScopedGameRoot(const fs::path& root, const fs::path& current = {})
      : old_current_(fs::current_path()) {
    // The old value is copied into a string at once, because the pointer from getenv is not
    // guaranteed to stay valid once setenv overwrites the variable on the next line.
    if (const char* old = std::getenv("ORLOP_GAME_ROOT")) old_root_ = old;
    // The final 1 lets setenv replace a value that is already set.
    setenv("ORLOP_GAME_ROOT", root.c_str(), 1);
    // An empty path means the caller gave no folder, so the working folder is left alone.
    if (!current.empty()) fs::current_path(current);
  }
  // If the variable was absent before, it is removed again rather than set to an empty string.
  // Code that checks getenv for null then sees the same state it saw before the test.
  ~ScopedGameRoot() {
    fs::current_path(old_current_);
    if (old_root_) {
      setenv("ORLOP_GAME_ROOT", old_root_->c_str(), 1);
    } else {
      unsetenv("ORLOP_GAME_ROOT");
    }
  }

 private:
  fs::path old_current_;
  // Empty when ORLOP_GAME_ROOT was not set when the guard was made.
  std::optional<std::string> old_root_;
};

// What the summary says after the report of the scripted weeks.
std::string summary_tail(const std::string& message) {
  // rfind finds the last line that starts with "; ", and start + 1 skips its newline. For "...\n;
  // 270 frames" the result begins "; 270 frames". With no such line the result is empty, so a
  // comparison fails and shows the whole mismatch.
  const size_t start = message.rfind("\n; ");
  return start == std::string::npos ? std::string() : message.substr(start + 1);
}

// The game root is an empty folder, so the self-test finds no delivered files and every count in
// the summary comes from built-in data.
TEST(SelfTest, PassesWithNoDeliveryAndSaysTheSameEachTime) {
  DeliveryFolder empty;
  ScopedGameRoot root(empty.path());
  const SelfTestOutcome outcome = run_self_test();
  // ASSERT stops the test here, so the checks on the report never run against a failed outcome.
  // The outcome's message is printed with the failure.
  ASSERT_TRUE(outcome.passed) << outcome.message;
  const std::string head =
      "nine deterministic weeks, all four endings: [Shouldered, Cabbaged, TheatreClosed, "
      "TakeTheBow, TheatreClosed, TheatreClosed, Cabbaged, Shouldered, Shouldered]\n\nPerfect: "
      "Shouldered\nnight | standing | legend | P/G/S/B/A | sabotages | standing/legend change | "
      "card\n1 | 84 | 0 | 7/0/0/0/0 | 0 | +14/0 | NightEnd\n";
  // The opening is matched exactly. If the message is shorter than head, substr returns only what
  // exists, and the comparison fails instead of throwing.
  EXPECT_EQ(outcome.message.substr(0, head.size()), head);
  // The newline on each side makes this match a whole report line, not a piece of a longer one.
  EXPECT_NE(outcome.message.find("\nIdle: TheatreClosed\n"), std::string::npos);
  EXPECT_NE(outcome.message.find("\n2 | 0 | 0 | 0/0/0/3/0 | 0 | -21/0 | closed mid-night\n"),
            std::string::npos);
  EXPECT_NE(outcome.message.find("\n1 | hat-tenant | Shaky | 10200 | 63.8%\n"), std::string::npos);
  EXPECT_EQ(summary_tail(outcome.message),
            "; 270 frames drawn over 8 phases and the credits; hold gestures follow the hand; "
            "files next to the program; 0 delivered fonts loaded; every text fits its box (bills, "
            "crowd captions on all 12 faces, the night-end tally and rumours); 38 of 39 "
            "announcements and riders set in the biggest bill face; 228 crowd captions over 9 "
            "rehearsed weeks, none repeated back to back for its reaction and intensity; 0 of 41 "
            "sounds decode from delivered files; muted: 34 sounds decoded, device never opened, "
            "nothing played; unmuted: music starts loud");
  // A second full run must give the same text, character for character.
  EXPECT_EQ(outcome.message, run_self_test().message) << "deterministic";
}

// One face, one picture and one music track, found in the current folder
// because the game folder holds no manifest: every count follows.
TEST(SelfTest, CountsWhatASmallDeliveryBrings) {
  // A font is delivered as an atlas picture plus its JSON description, both under the name
  // ui-text.
  DeliveryFolder delivery;
  delivery.deliver("ui-text", ".png", png_bytes(test_fonts::diagonal_atlas()));
  delivery.deliver("ui-text", ".json", test_fonts::diagonal_description().dump());
  Picture stage = solid(128, 64, {0, 0, 0, 255});
  // This gives each row its own colour. For y = 63 the channels are 252 and 129, so y * 4 and 255
  // - y * 2 stay in the uint8_t range.
  for (uint32_t y = 0; y < 64; ++y)
    paint(stage, 0, y, 128, y + 1, {uint8_t(y * 4), uint8_t(255 - y * 2), 90, 255});
  delivery.deliver("m-stage", stage);
  // The channel count and rate given to tone are passed again to encode_ogg, so the encoder reads
  // the samples the way they were made.
  const std::vector<uint8_t> ogg = sfx_test::encode_ogg(sfx_test::tone(4410, 2, 44100), 2, 44100);
  delivery.deliver("m-mus-title", ".ogg", sfx_test::as_text(ogg));
  delivery.open();
  DeliveryFolder empty;
  // The game root is empty while the working folder holds the delivery. The summary must then
  // report the files as coming from the current folder.
  ScopedGameRoot root(empty.path(), delivery.path());

  const SelfTestOutcome outcome = run_self_test();
  ASSERT_TRUE(outcome.passed) << outcome.message;
  const std::string tail = summary_tail(outcome.message);
  // Each piece is looked for as a substring of the summary, so the other parts of the summary may
  // say anything.
  for (const char* piece :
       {"; files from the current folder (none next to the program); 1 delivered fonts loaded; ",
        "; 1 of 41 sounds decode from delivered files; muted: 35 sounds decoded, "}) {
    EXPECT_NE(tail.find(piece), std::string::npos) << piece << "\nin: " << tail;
  }
  // The summary does not count pictures: the backdrop is seen in the loading checks.
  auto context = std::make_unique<SelfTestContext>();
  // check_delivered_files runs before check_pictures_and_sounds on the same context. A nullopt
  // from either means that check passed.
  ASSERT_EQ(check_delivered_files(*context), std::nullopt);
  ASSERT_EQ(check_pictures_and_sounds(*context), std::nullopt);
  // The m-stage picture delivered above must have been loaded as the stage backdrop.
  EXPECT_TRUE(context->render.pictures.stage_backdrop.has_value());
}

TEST(SelfTest, GlyphCheckNamesTheStepThatFails) {
  // The unchanged test font must pass, so each failure below comes only from the one change made
  // to its copy.
  EXPECT_EQ(check_glyph_drawing(glyph_test_font()), std::nullopt);
  Font solid_atlas = glyph_test_font();
  // Every RGBA byte becomes 255, so the atlas is opaque white everywhere and the drawn pixel
  // counts no longer match.
  std::fill(solid_atlas.atlas.rgba.begin(), solid_atlas.atlas.rgba.end(), uint8_t(255));
  EXPECT_EQ(check_glyph_drawing(solid_atlas), "text pixel count/tint/scale");
  Font wide = glyph_test_font();
  // With every glyph advance forced to 4, the counts pass but the word wrap no longer agrees.
  for (Glyph& glyph : wide.glyphs) glyph.advance = 4;
  EXPECT_EQ(check_glyph_drawing(wide), "word wrap");
}

TEST(SelfTest, TextsThatDoNotFitAreAllCollected) {
  const FontSet pixel_font;
  std::string long_bill = "Behold";
  // Twenty repeats make the second bill far too tall for its box.
  for (int i = 0; i < 20; ++i) long_bill += ", and behold again";
  ShowTexts texts{{"Behold.", long_bill}, {}};
  // Only the long bill fails. The message gives the count, the 960 x 540 frame, the height the
  // bill needs and the text itself.
  EXPECT_EQ(text_fit_failure(text_fit_faults(pixel_font, texts)),
            "1 texts do not fit their boxes at 960 x 540: bill 114 px tall: " + long_bill);

  // Three lines rise above the faces of the upper tiers only (seats 0-2 and 6-8).
  texts = {{}, {"Bravo", "Sixpence for a seat and half a crown for a look at his braces"}};
  // The first list is empty this time. The long caption fails over six faces, while "Bravo" fits
  // everywhere.
  const std::vector<std::string> faults = text_fit_faults(pixel_font, texts);
  ASSERT_EQ(faults.size(), 6u);
  EXPECT_EQ(faults[0],
            "crowd caption over face 0 (3 lines, Rect { x: 8, y: 8, w: 154, h: 68 }): "
            "Sixpence for a seat and half a crown for a look at his braces");
  // Fault 3 is face 6, so faults come in seat order: 0, 1, 2, then 6, 7, 8.
  EXPECT_EQ(faults[3].substr(0, 27), "crowd caption over face 6 (");
  // Faults are joined with " | " after their count.
  EXPECT_EQ(text_fit_failure({"a", "b"}), "2 texts do not fit their boxes at 960 x 540: a | b");
}

TEST(SelfTest, AShowStuckBeforeRigNamesItsPhase) {
  Show show = new_show(7, SaveData{});
  EXPECT_EQ(bring_to_rig(show), std::nullopt);
  Show stuck = new_show(7, SaveData{});
  // Forcing the phase to NightEnd keeps the sim from reaching Rig, and the message names that
  // phase.
  stuck.phase = Phase::NightEnd;
  EXPECT_EQ(bring_to_rig(stuck), "the sim did not reach Rig (stuck in NightEnd)");
}

// One good Idle week is run once. Each case then spoils a copy of it and expects the message for
// that one fault.
TEST(SelfTest, AWeekThatDoesNotCountNamesWhy) {
  Show show = new_show(1887, SaveData{});
  const BotRun good = run_bot(show, BotPersona::Idle);
  ASSERT_EQ(check_week(BotPersona::Idle, show, good), std::nullopt);

  struct Case {
    BotPersona persona;
    void (*spoil)(Show&, BotRun&);
    const char* message;
  };
  // The two SaboteurOnce cases reach the same message in two ways: the first night row shows no
  // card, or it belongs to night 2.
  const Case cases[] = {
      {BotPersona::Sloppy, [](Show&, BotRun& r) { r.error = "a meter left its range"; },
       "Sloppy: a meter left its range"},
      {BotPersona::Perfect, [](Show&, BotRun& r) { r.ending.reset(); },
       "Perfect: week did not finish"},
      {BotPersona::Saboteur, [](Show&, BotRun& r) { r.events.clear(); },
       "Saboteur: no scripted play was recorded"},
      {BotPersona::SaboteurOnce, [](Show&, BotRun& r) { r.night_rows[0].card = false; },
       "SaboteurOnce: missed the first NightEnd card"},
      {BotPersona::SaboteurOnce, [](Show&, BotRun& r) { r.night_rows[0].night_number = 2; },
       "SaboteurOnce: missed the first NightEnd card"},
      {BotPersona::Idle, [](Show& s, BotRun&) { s.night = 4; }, "Idle did not lose"},
      {BotPersona::Idle, [](Show&, BotRun& r) { r.ending = Ending::Cabbaged; },
       "Idle did not lose"},
      {BotPersona::Idle, [](Show& s, BotRun&) { s.progress.best_legend = 101; },
       "finished save failed validation"},
  };
  for (const Case& c : cases) {
    // Both the show and the run are copied, so each case's spoiling cannot leak into the next
    // case.
    Show spoilt = show;
    BotRun run = good;
    c.spoil(spoilt, run);
    EXPECT_EQ(check_week(c.persona, spoilt, run), std::optional<std::string>(c.message));
  }
}

TEST(SelfTest, ReportRoundsHalvesAwayAndSignsChanges) {
  BotRun run;
  run.ending = Ending::Cabbaged;
  // Standing 42.5 rounds away from zero to 43, and legend 7.49 rounds to 7. The changes -3 and 2
  // are printed with signs as -3/+2.
  run.night_rows.push_back(
      NightRow{42.5f, 7.49f, -3, 2, 3, {1, 2, 3, 0, 1}, 2, {true, false, true}, true});
  // Legend 0.5 rounds to 1. Zero changes print as 0/0 with no sign, and a false card prints
  // "closed mid-night".
  run.night_rows.push_back(NightRow{0.0f, 0.5f, 0, 0, 4, {0, 0, 0, 0, 0}, 0, {}, false});
  // 10200 of 16000 is 63.75%, printed 63.8%. 1 of 3000 is about 0.03%, printed 0.0%. 50 of 20000
  // is 0.25%, which rounds away from zero to 0.3%.
  run.trick_rows.push_back(TrickRow{10200, 16000, 0, 3, uint8_t(Grade::Good)});
  run.trick_rows.push_back(TrickRow{1, 3000, 27, 4, uint8_t(Grade::Accident)});
  run.trick_rows.push_back(TrickRow{50, 20000, 5, 4, uint8_t(Grade::Botched)});
  // The section opens with a blank line, then the persona and the ending, then the night table,
  // then a blank line and the trick table.
  const std::string expected =
      "\nSaboteurLate: Cabbaged\n"
      "night | standing | legend | P/G/S/B/A | sabotages | standing/legend change | card\n"
      "3 | 43 | 7 | 1/2/3/0/1 | 2 | -3/+2 | NightEnd\n"
      "4 | 0 | 1 | 0/0/0/0/0 | 0 | 0/0 | closed mid-night\n"
      "\n"
      "night | trick id | grade | patience left ms | percent\n"
      "3 | hat-tenant | Good | 10200 | 63.8%\n"
      "4 | fennick-vanish | Accident | 1 | 0.0%\n"
      "4 | flame-card | Botched | 50 | 0.3%\n";
  EXPECT_EQ(week_report_section(BotPersona::SaboteurLate, run), expected);
}

}  // namespace
