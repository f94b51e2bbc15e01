// The magician: where he stands, his poses and drawn figure, the carriers, the
// false bottom, his shade and ghost, and the effects of sabotage and grades.
#include "render/stage/magician.h"

#include <gtest/gtest.h>

#include "render/icons.h"
#include "sim/content.h"
#include "stage_test_support.h"

namespace {

constexpr uint32_t UPRIGHT = 0x0000F0;
constexpr uint32_t TILTED = 0x00F000;
constexpr uint32_t TALL = 0xF00000;
constexpr uint32_t HEAD = 0xF0F000;
constexpr uint32_t MOUTH = 0x5A1A14;
constexpr uint32_t SWEAT = 0x9FC8E8;
constexpr uint32_t SMOCK = 0xE8E0D0;
constexpr uint32_t SMOCK_STRIPES = 0x2A3A6A;
constexpr uint32_t VOLUNTEER_FACE = 0xD89A78;
constexpr uint32_t VOLUNTEER_CAP = 0x5A4030;
constexpr uint32_t ACCIDENT_SPARKLE = 0xF2B652;

struct Magician : StageFixture, ::testing::Test {
  void deliver_poses() {
    pictures.fennick_poses = {solid_picture(20, 30, UPRIGHT), solid_picture(20, 30, TILTED),
                              solid_picture(20, 30, TALL)};
  }
  void sabotage(Sabotage kind, uint64_t at) { memory.last_sabotage = {kind, at}; }
  void grade(Grade g, uint64_t at) { memory.grade_shown = {g, at}; }

  void draw_him(uint64_t now) {
    clear();
    draw_magician(canvas, frame(now));
  }
  void draw_effects(uint64_t now) {
    clear();
    draw_magician_effects(canvas, frame(now));
  }
  // A picture's top-left corner: its colour there, and nothing just outside.
  void expect_corner(int32_t left, int32_t top, uint32_t colour) const {
    EXPECT_EQ(at(left, top), colour) << left << ", " << top;
    EXPECT_NE(at(left - 1, top), colour) << left << ", " << top;
    EXPECT_NE(at(left, top - 1), colour) << left << ", " << top;
  }
};

TEST_F(Magician, StandsByHisMoodAndSinksThroughTheFalseBottom) {
  show.stage_mood = 2;
  memory.now_ms = 5000;
  MagicianPlace place = magician_place(memory, show);
  EXPECT_TRUE(place.on_stage);
  EXPECT_FLOAT_EQ(place.x, 445.0f);
  EXPECT_FLOAT_EQ(place.feet_y, 218.0f);

  show.stage_mood = 3;  // in his cabinet: not on the open stage
  place = magician_place(memory, show);
  EXPECT_FALSE(place.on_stage);
  EXPECT_FLOAT_EQ(place.x, 757.0f);

  // A false bottom at 10,000: 23 px down at 100 ms, 46 from 200 to 1600, 23 again at
  // 1900, back on the boards at 2200.
  show.stage_mood = 2;
  sabotage(Sabotage::DropFalseBottom, 10000);
  struct Case {
    uint64_t now;
    float feet;
  };
  for (const Case c : {Case{10100, 241.0f}, Case{10200, 264.0f}, Case{11600, 264.0f},
                       Case{11900, 241.0f}, Case{12200, 218.0f}, Case{9000, 218.0f}}) {
    memory.now_ms = c.now;
    EXPECT_FLOAT_EQ(magician_place(memory, show).feet_y, c.feet) << c.now;
  }

  // Closed down: nothing of him at all.
  show.phase = Phase::Ending;
  show.ending = Ending::TheatreClosed;
  EXPECT_FALSE(magician_place(memory, show).on_stage);
  deliver_poses();
  draw_him(20000);
  EXPECT_TRUE(untouched());
}

TEST_F(Magician, PosesStandWhereHisMoodPutsHim) {
  deliver_poses();
  struct Case {
    const char* what;
    uint8_t mood;
    uint64_t now;
    uint64_t bill_changed_at;
    int32_t left;
    int32_t top;
    uint32_t colour;
  };
  const Case cases[] = {
      // Strolling, x 250.12: feet on the boards, bobbing 0.42 px while he talks.
      {"composed", 0, 12345, NEVER, 240, 188, UPRIGHT},
      {"composed, talking", 0, 12345, 12245, 240, 187, UPRIGHT},
      // Pacing, x 428.94 plus a 1.26 px tremble; he stands 5 px lower.
      {"flustered", 1, 3000, NEVER, 420, 193, TILTED},
      // Pleased, centre stage, 3 px higher.
      {"pleased", 2, 5000, NEVER, 435, 185, TALL},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    show.stage_mood = c.mood;
    memory.bill_changed_at = c.bill_changed_at;
    draw_him(c.now);
    expect_corner(c.left, c.top, c.colour);
    EXPECT_EQ(at(c.left + 19, c.top + 29), c.colour);
    EXPECT_EQ(at(c.left + 20, c.top + 29), MARKER);
  }

  // A sabotage 300 ms ago shakes him 6.83 px to the left.
  show.stage_mood = 2;
  sabotage(Sabotage::ShowWires, 4700);
  draw_him(5000);
  expect_corner(428, 185, TALL);
}

TEST_F(Magician, FlusteredHeadFloatsAboveTheTiltedBody) {
  deliver_poses();
  pictures.fennick_head = solid_picture(10, 8, HEAD);
  show.stage_mood = 1;
  draw_him(0);  // x 445, body rows 193..222; the head 7 px above it, 3 px right of centre
  expect_corner(443, 186, HEAD);
  EXPECT_EQ(at(452, 193), HEAD);
  EXPECT_EQ(at(453, 193), TILTED);
  EXPECT_EQ(at(443, 194), TILTED);

  pictures.fennick_head.reset();  // no head picture: the headless body alone
  draw_him(0);
  EXPECT_EQ(at(443, 186), MARKER);
  expect_corner(435, 193, TILTED);

  // No tilted pose either: the drawn figure, brows knitted and sweating.
  pictures.fennick_poses[1].reset();
  draw_him(0);
  EXPECT_EQ(at(445, 114), SKIN);
  EXPECT_EQ(at(458, 110), SWEAT);
  EXPECT_EQ(at(438, 106), INK);  // the left brow
}

TEST_F(Magician, EmbersGlowOnlyBehindThePleasedPose) {
  deliver_poses();
  pictures.embers = solid_picture(300, 250, 0x653301);
  show.stage_mood = 2;
  draw_him(5000);
  // Added light at 0.32: 16 + 32.3, 32 + 16.3, 48 + 0.3, each truncated.
  EXPECT_EQ(at(335, 100), 0x303030u);
  EXPECT_EQ(at(334, 100), MARKER);
  EXPECT_EQ(at(634, 227), 0x303030u);
  EXPECT_EQ(at(634, 228), MARKER);

  show.stage_mood = 0;
  draw_him(5000);
  EXPECT_EQ(at(335, 100), MARKER);

  pictures.fennick_poses[2].reset();  // the drawn figure has no embers either
  show.stage_mood = 2;
  draw_him(5000);
  EXPECT_EQ(at(335, 100), MARKER);
}

TEST_F(Magician, DrawnFigureTalksAndCarriesHisCane) {
  show.stage_mood = 2;
  memory.bill_changed_at = 0;
  draw_him(0);  // talking: the mouth opens 2 px
  EXPECT_EQ(at(445, 122), MOUTH);
  memory.bill_changed_at = NEVER;
  draw_him(0);
  EXPECT_EQ(at(445, 122), SKIN);
  EXPECT_EQ(at(445, 100), INK);       // the hat's brim, rows 100..103
  EXPECT_EQ(at(437, 96), 0xA8261Eu);  // its band, rows 95..98

  show.stage_mood = 0;
  draw_him(12345);  // x 250.12: the cane's gold knob beside his low hand
  EXPECT_EQ(at(250, 114), SKIN);
  EXPECT_EQ(at(228, 172), GOLD);
}

TEST_F(Magician, SunkThroughTheFalseBottomBehindAPatchOfFloor) {
  pictures.fennick_poses[2] = solid_picture(20, 100, TALL);
  show.stage_mood = 2;
  sabotage(Sabotage::DropFalseBottom, 10000);
  draw_him(11000);  // feet at 264: the pose's rows 161..260
  EXPECT_EQ(at(445, 215), TALL);
  EXPECT_EQ(at(445, 216), INK);  // the open trap's dark edge, rows 216..219
  EXPECT_EQ(at(445, 219), INK);
  EXPECT_EQ(at(414, 217), MARKER);
  EXPECT_EQ(at(415, 217), INK);
  EXPECT_EQ(at(445, 220), STAGE_FLOOR);
  EXPECT_EQ(at(405, 235), STAGE_FLOOR);
  EXPECT_EQ(at(484, 225), STAGE_FLOOR);
  EXPECT_EQ(at(404, 225), MARKER);
  EXPECT_EQ(at(485, 225), MARKER);
  EXPECT_EQ(at(445, 236), TALL);

  draw_him(12200);  // up again: no patch
  EXPECT_EQ(at(405, 225), MARKER);
  EXPECT_EQ(at(445, 214), TALL);
  EXPECT_EQ(at(445, 215), MARKER);
}

TEST_F(Magician, ShoulderedByThreeStagehands) {
  show.phase = Phase::Ending;
  show.ending = Ending::Shouldered;
  show.stage_mood = 2;
  draw_him(0);  // raised 30 px: heads at row 202, bodies from 208 down to 218
  EXPECT_EQ(at(410, 218), 0x3A2A22u);
  EXPECT_EQ(at(410, 208), 0x3A2A22u);
  EXPECT_EQ(at(410, 219), MARKER);
  EXPECT_EQ(at(478, 218), 0x4A2A20u);
  EXPECT_EQ(at(482, 218), MARKER);
  EXPECT_EQ(at(419, 196), INK);  // hair
  EXPECT_EQ(at(471, 196), 0x4C4A46u);
  EXPECT_EQ(at(471, 202), SKIN);
  EXPECT_EQ(at(445, 84), SKIN);  // his own head, 30 px above its place
}

TEST_F(Magician, ShadeInTheCabinetAndTheAccidentsGhost) {
  pictures.fennick_shade = solid_picture(20, 136, UPRIGHT);
  pictures.ghost = solid_picture(56, 135, 0xC8C8F0);
  show.stage_mood = 3;
  clear();
  draw_shade_and_ghost(canvas, frame(0));
  expect_corner(747, 56, UPRIGHT);
  EXPECT_EQ(at(766, 191), UPRIGHT);
  EXPECT_EQ(at(766, 192), MARKER);

  show.stage_mood = 2;
  grade(Grade::Accident, 10000);
  struct Case {
    uint64_t age;
    int32_t top;
    uint32_t colour;  // the ghost at 0.8 over the marker, fading to 0.4 at 2600 ms
  };
  for (const Case c : {Case{0, 138, 0xA3A6CA}, Case{450, 103, 0xA3A6CA}, Case{900, 68, 0xA3A6CA},
                       Case{2600, 68, 0x5A637D}}) {
    clear();
    draw_shade_and_ghost(canvas, frame(10000 + c.age));
    SCOPED_TRACE(c.age);
    expect_corner(705, c.top, c.colour);
    EXPECT_EQ(at(760, c.top + 134), c.colour);
    EXPECT_EQ(at(761, c.top), MARKER);
  }
  clear();
  draw_shade_and_ghost(canvas, frame(13000));
  EXPECT_TRUE(untouched());
  grade(Grade::Botched, 10000);
  clear();
  draw_shade_and_ghost(canvas, frame(10900));
  EXPECT_TRUE(untouched());
}

TEST_F(Magician, WiresFollowHimAndTheVolunteerClimbsUp) {
  show.stage_mood = 2;
  sabotage(Sabotage::ShowWires, 10000);
  draw_effects(11000);
  EXPECT_EQ(at(431, 34), STAGE_WHITE);
  EXPECT_EQ(at(431, 128), STAGE_WHITE);
  EXPECT_EQ(at(459, 80), STAGE_WHITE);
  EXPECT_EQ(at(431, 33), MARKER);
  EXPECT_EQ(at(431, 129), MARKER);
  draw_effects(10300);  // shaken 6.83 px left
  EXPECT_EQ(at(424, 80), STAGE_WHITE);
  show.stage_mood = 3;  // in the cabinet
  draw_effects(11000);
  EXPECT_EQ(at(743, 80), STAGE_WHITE);
  EXPECT_EQ(at(771, 80), STAGE_WHITE);
  draw_effects(12600);
  EXPECT_TRUE(untouched());

  sabotage(Sabotage::WrongVolunteer, 10000);
  draw_effects(10600);  // up on the stage after 500 ms
  EXPECT_EQ(at(230, 164), SMOCK_STRIPES);
  EXPECT_EQ(at(230, 170), SMOCK);
  EXPECT_EQ(at(240, 146), VOLUNTEER_FACE);
  EXPECT_EQ(at(240, 131), VOLUNTEER_CAP);
  draw_effects(10000);  // climbing: 60 px lower
  EXPECT_EQ(at(230, 224), SMOCK_STRIPES);
  draw_effects(12600);
  EXPECT_TRUE(untouched());

  sabotage(Sabotage::DropFalseBottom, 10000);  // its effect is the drop itself
  draw_effects(10500);
  EXPECT_TRUE(untouched());
}

TEST_F(Magician, GradesLeaveSparklesOrTheBotchedProp) {
  show.stage_mood = 2;
  show.phase = Phase::Result;
  // At the moment of grading the ring has radius 30: a sparkle at (475, 130) for
  // every ring; the second of fourteen at (472.0, 137.8), of eight at (466.2, 142.7).
  struct Case {
    Grade grade;
    uint32_t first;
    uint32_t second_of_fourteen;
  };
  for (const Case c : {Case{Grade::Perfect, GOLD, GOLD}, Case{Grade::Good, GOLD, MARKER},
                       Case{Grade::Accident, ACCIDENT_SPARKLE, MARKER}}) {
    grade(c.grade, 10000);
    draw_effects(10000);
    SCOPED_TRACE(grade_name(c.grade));
    EXPECT_EQ(at(475, 130), c.first);
    EXPECT_EQ(at(472, 137), c.second_of_fourteen);
    EXPECT_EQ(at(466, 142), c.grade == Grade::Perfect ? MARKER : c.first);
  }

  grade(Grade::Shaky, 10000);
  draw_effects(10000);
  EXPECT_TRUE(untouched());

  // Botched: the trick's botch prop, at rest beside him once 600 ms have passed.
  show.trick = 0;
  grade(Grade::Botched, 10000);
  draw_effects(10700);
  Canvas prop = make_canvas();
  fill_rect(prop, 0, 0, 960, 540, MARKER);
  draw_prop(prop, trick_record(0).botch_prop, 515.0f, 192.0f, 52.0f);
  EXPECT_EQ(canvas.pixels, prop.pixels);
  show.trick.reset();
  draw_effects(10700);
  EXPECT_TRUE(untouched());
}

TEST_F(Magician, GradeEffectsLastTheResultOrTwoAndAHalfSeconds) {
  show.stage_mood = 2;
  grade(Grade::Good, 10000);
  struct Case {
    Phase phase;
    uint64_t now;
    bool shown;
  };
  for (const Case c : {Case{Phase::Between, 12499, true}, Case{Phase::Between, 12500, false},
                       Case{Phase::Result, 30000, true}, Case{Phase::Result, 9999, false}}) {
    show.phase = c.phase;
    draw_effects(c.now);
    EXPECT_EQ(!untouched(), c.shown) << phase_name(c.phase) << " " << c.now;
  }
}

}  // namespace
