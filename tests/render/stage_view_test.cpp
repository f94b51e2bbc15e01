// The stage's scenery and the stations' effects: exact pixels where a fault would show.
#include "render/stage/stage_view.h"

#include <gtest/gtest.h>

#include "render/icons.h"
#include "render/render_state.h"
#include "render/station_amounts.h"
#include "sim/content.h"
#include "stage_test_support.h"

namespace {

constexpr uint32_t WALL = 0x2E1B16;
constexpr uint32_t SKY = 0x29466B;
constexpr uint32_t PILLAR = 0x3D5F86;
constexpr uint32_t MOON = 0xE8DDB0;
constexpr uint32_t FLOORBOARD = 0x5D4229;
constexpr uint32_t BACKCLOTH = 0x1E3350;
constexpr uint32_t STAR = 0xF4E7B0;
constexpr uint32_t CABINET = 0x221A2A;
constexpr uint32_t GAUGE = 0x4A3A58;
constexpr uint32_t GAUGE_SHADOW = 0x120C14;
constexpr uint32_t CURTAIN_RED = 0xA8261E;
constexpr uint32_t FOLD_RED = 0x6E1612;

struct Pixel {
  int32_t x;
  int32_t y;
  uint32_t colour;
};

void expect_pixels(const StageFixture& f, std::initializer_list<Pixel> pixels) {
  for (const Pixel& p : pixels) {
    EXPECT_EQ(f.at(p.x, p.y), p.colour) << "at (" << p.x << ", " << p.y << ")";
  }
}

struct StageScenery : StageFixture, ::testing::Test {};

TEST_F(StageScenery, PaintedBackdropWithoutPictures) {
  clear();
  draw_backdrop(canvas, pictures);
  expect_pixels(*this, {{5, 10, WALL},
                        {167, 100, WALL},
                        {792, 100, WALL},
                        {168, 34, SKY},
                        {791, 235, SKY},
                        {202, 68, PILLAR},
                        {239, 75, PILLAR},
                        {240, 68, SKY},
                        {208, 223, PILLAR},
                        {233, 74, PILLAR},
                        {234, 100, SKY},
                        {207, 100, SKY},
                        {673, 223, PILLAR},
                        {674, 223, SKY},
                        {626, 80, MOON},
                        {640, 95, MOON},
                        {640, 78, SKY},
                        {648, 72, SKY}});
  EXPECT_EQ(at(5, 236), MARKER);
}

TEST_F(StageScenery, DeliveredBackdropDarkensTowardTheFlies) {
  pictures.stage_backdrop = solid_picture(624, 184, 0xC86432);  // (200, 100, 50)
  clear();
  draw_backdrop(canvas, pictures);
  // Row 34 takes ink at half weight, row 54 at a quarter (156.5 and 41.5 round away
  // from zero), row 74 and below the picture itself, row 218 the wall again.
  expect_pixels(*this, {{168, 34, 0x713C21},
                        {791, 34, 0x713C21},
                        {400, 54, 0x9D502A},
                        {400, 74, 0xC86432},
                        {791, 217, 0xC86432},
                        {400, 218, WALL},
                        {167, 100, WALL},
                        {792, 100, WALL}});
}

TEST_F(StageScenery, StepFadesOverEighteenHundredMilliseconds) {
  memory.station_used_at[uint8_t(Station::Ropes)] = 10000;
  struct Case {
    uint64_t now;
    float amount;
  };
  for (const Case c : {Case{10000, 1.0f}, Case{10900, 0.875f}, Case{11800, 0.0f}, Case{99000, 0.0f},
                       Case{9999, 0.0f}}) {
    memory.now_ms = c.now;
    EXPECT_FLOAT_EQ(station_decay(memory, uint8_t(Station::Ropes)), c.amount) << c.now;
  }
  memory.now_ms = 11799;
  EXPECT_GT(station_decay(memory, uint8_t(Station::Ropes)), 0.0f);

  // At 0.875 the backcloth hangs 105 rows: cloth to row 134, its hem rows 135..138.
  clear();
  draw_backdrop(canvas, pictures);
  memory.now_ms = 10900;
  StageFrame fading{pictures, memory, show};
  fading.amount[uint8_t(Station::Ropes)] = station_decay(memory, uint8_t(Station::Ropes));
  draw_backcloth(canvas, fading);
  expect_pixels(*this, {{260, 34, BACKCLOTH},
                        {300, 134, BACKCLOTH},
                        {300, 135, GOLD},
                        {399, 138, GOLD},
                        {300, 139, SKY},
                        {400, 100, SKY},
                        {270, 125, STAR},
                        {381, 56, STAR}});
}

TEST_F(StageScenery, BackclothStarsAboveTheOpeningAreLeftOut) {
  clear();
  draw_backcloth(canvas, frame(0, only(Station::Ropes, 0.5f)));
  // A 60-row drop: the star at y 34 would show over the valance and is not drawn.
  expect_pixels(*this, {{344, 33, MARKER},
                        {344, 35, BACKCLOTH},
                        {307, 57, STAR},
                        {300, 90, GOLD},
                        {300, 94, MARKER}});
  clear();
  draw_backcloth(canvas, frame(0, only(Station::Ropes, 0.01f)));
  EXPECT_EQ(at(300, 34), MARKER);
}

TEST_F(StageScenery, GesturesCountOnlyWhileRigging) {
  gesture.station_pressed[uint8_t(Station::TrapdoorLeft)] = true;
  gesture.station_value[uint8_t(Station::TrapdoorLeft)] = 0.8f;
  gesture.active_station = uint8_t(Station::Cage);
  RenderState state;
  state.memory = memory;
  state.memory.now_ms = 5000;

  show.phase = Phase::Rig;
  clear();
  draw_stage_view(state, canvas, show, gesture);
  EXPECT_EQ(at(418, 196), PLANK);  // the trap's lift has risen 32 rows
  EXPECT_EQ(at(418, 195), SKY);
  EXPECT_EQ(station_amount(state.memory, show, gesture, uint8_t(Station::Cage)), 0.3f);

  // The same hands, left over from Rig, count for nothing: the trap is shut.
  show.phase = Phase::Result;
  clear();
  draw_stage_view(state, canvas, show, gesture);
  const std::vector<uint32_t> left_over = canvas.pixels;
  clear();
  draw_stage_view(state, canvas, show, GestureState{});
  EXPECT_EQ(left_over, canvas.pixels);
  EXPECT_EQ(at(418, 196), STAGE_FLOOR);
}

TEST_F(StageScenery, LiftsCarryThePropInHandOrTheOneDelivered) {
  show.holding = true;
  show.held_prop = 4;
  pictures.prop_pictures[4] = solid_picture(48, 48, 0x00FF00);
  clear();
  draw_lifts_and_trolley(canvas, frame(0, only(Station::TrapdoorRight, 1.0f)));
  // The platform's top is at 178: wood from row 188, the prop's picture 34 x 34 at (663, 161).
  expect_pixels(*this, {{648, 188, PLANK},
                        {711, 227, PLANK},
                        {648, 187, MARKER},
                        {663, 161, 0x00FF00},
                        {696, 194, 0x00FF00},
                        {662, 161, MARKER},
                        {663, 160, MARKER},
                        {418, 200, MARKER}});

  // Nothing in hand: the prop delivered there, drawn as its icon when it has no picture.
  show.holding = false;
  memory.station_delivered[uint8_t(Station::TrapdoorRight)] = {true, 2};
  clear();
  draw_lifts_and_trolley(canvas, frame(0, only(Station::TrapdoorRight, 1.0f)));
  Canvas expected = make_canvas();
  fill_rect(expected, 0, 0, 960, 540, MARKER);
  fill_rect(expected, 648, 188, 64, 40, PLANK);
  draw_prop(expected, 2, 680.0f, 178.0f, 34.0f);
  EXPECT_EQ(canvas.pixels, expected.pixels);

  clear();
  draw_lifts_and_trolley(canvas, frame(0, only(Station::TrapdoorRight, 0.05f)));
  EXPECT_EQ(at(648, 225), MARKER);
}

TEST_F(StageScenery, TrolleyCrossesToX478) {
  memory.station_delivered[uint8_t(Station::Trolley)] = {true, 4};
  pictures.prop_pictures[4] = solid_picture(48, 48, 0x00FF00);
  clear();
  draw_lifts_and_trolley(canvas, frame(0, only(Station::Trolley, 1.0f)));
  expect_pixels(*this, {{478, 196, INK},
                        {477, 196, MARKER},
                        {541, 213, INK},
                        {480, 205, PLANK},
                        {490, 216, IRON},
                        {490, 221, INK},
                        {495, 169, 0x00FF00},
                        {524, 198, 0x00FF00},
                        {494, 169, MARKER},
                        {525, 180, MARKER}});

  clear();
  draw_lifts_and_trolley(canvas, frame(0, only(Station::Trolley, 0.01f)));
  EXPECT_TRUE(untouched());
}

TEST_F(StageScenery, PropsWithoutAPictureSlotDrawTheirIcon) {
  for (auto& slot : pictures.prop_pictures) slot = solid_picture(48, 48, 0x00FF00);
  clear();
  draw_prop_art(canvas, pictures, 25, 100.0f, 100.0f, 52);
  Canvas icon = make_canvas();
  fill_rect(icon, 0, 0, 960, 540, MARKER);
  draw_prop(icon, 25, 100.0f, 100.0f, 52.0f);
  EXPECT_EQ(canvas.pixels, icon.pixels);
}

TEST_F(StageScenery, GaugeChainAndPadlockFollowStanding) {
  struct Case {
    float standing;
    uint8_t mood;
    std::initializer_list<Pixel> pixels;
  };
  const Case cases[] = {
      // Full standing: an empty gauge, no chain, no lock.
      {100.0f, 0, {{746, 159, GAUGE}, {757, 152, GAUGE}, {753, 173, CABINET}}},
      // None left: 42 dark rows and five links, the lowest at 156, the fifth at 124.
      {0.0f,
       0,
       {{746, 118, GAUGE_SHADOW},
        {767, 159, GAUGE_SHADOW},
        {757, 152, IRON},
        {757, 120, IRON},
        {757, 112, CABINET},
        {753, 173, IRON}}},
      // Just under 30: 29 dark rows, three links, and the padlock.
      {29.9f,
       0,
       {{746, 131, GAUGE_SHADOW},
        {746, 130, GAUGE},
        {757, 136, IRON},
        {753, 173, IRON},
        {750, 179, INK},
        {752, 181, GOLD}}},
      {30.0f, 0, {{753, 173, CABINET}, {752, 181, CABINET}}},
      // In his cabinet he is locked in whatever his standing, his drawn face showing.
      {80.0f,
       3,
       {{753, 173, IRON},
        {757, 135, SKIN},
        {753, 132, INK},
        {760, 133, INK},
        {751, 139, INK},
        {763, 139, INK},
        {757, 125, INK}}},
  };
  for (const Case& c : cases) {
    show.standing = c.standing;
    show.stage_mood = c.mood;
    clear();
    draw_cabinet(canvas, frame(0));
    SCOPED_TRACE(c.standing);
    expect_pixels(*this, c.pixels);
    // Crosses down the door, the lintel's gold plaque.
    expect_pixels(*this, {{737, 110, GOLD},
                          {740, 107, GOLD},
                          {743, 152, GOLD},
                          {740, 113, GOLD},
                          {730, 91, INK},
                          {731, 92, GOLD}});
  }

  // With a painted shade delivered, the shade stands in for the drawn face.
  pictures.fennick_shade = solid_picture(20, 136, 0x00FF00);
  show.stage_mood = 3;
  clear();
  draw_cabinet(canvas, frame(0));
  EXPECT_EQ(at(757, 135), GAUGE);
}

TEST_F(StageScenery, SmokePuffsBlendWithTheCanvasRounding) {
  clear();
  draw_smoke(canvas, frame(0, only(Station::Bellows, 1.0f)));
  // The newest puff at (570, 218), radius 10: 0.75 at its centre, 0.5625 five
  // pixels out, where 128.5 rounds up; nothing at the rim.
  expect_pixels(
      *this, {{570, 218, 0xA6A7A5}, {575, 218, 0x818588}, {580, 218, MARKER}, {560, 218, MARKER}});

  // The delivered cloud goes under the puffs, centred on x 570 above the floor.
  pictures.smoke = solid_picture(220, 270, 0xFFFFFF);
  clear();
  draw_smoke(canvas, frame(0, only(Station::Bellows, 0.4f)));
  EXPECT_EQ(at(460, 100), 0x404D59u);  // white at 0.2 over the marker
  EXPECT_EQ(at(459, 100), MARKER);
  EXPECT_EQ(at(679, 237), 0x404D59u);
  EXPECT_EQ(at(680, 100), MARKER);

  clear();
  draw_smoke(canvas, frame(0, only(Station::Bellows, 0.01f)));
  EXPECT_EQ(at(570, 218), MARKER);
}

TEST_F(StageScenery, DovesFlyOnlyWhenTheCageOpens) {
  clear();
  draw_doves(canvas, frame(0, only(Station::Cage, 1.0f)));
  // The first dove sets off from (600, 190), wings level: ink with a white line along it.
  expect_pixels(*this, {{600, 190, STAGE_WHITE},
                        {592, 190, STAGE_WHITE},
                        {600, 189, INK},
                        {590, 190, INK},
                        {587, 190, MARKER}});
  clear();
  draw_doves(canvas, frame(0, only(Station::Cage, 0.05f)));
  EXPECT_EQ(at(600, 190), MARKER);
}

TEST_F(StageScenery, ProsceniumDrapesValanceAndFootlights) {
  clear();
  draw_proscenium(canvas);
  KeptLayers kept;
  draw_footlights(kept, canvas, 0);
  expect_pixels(*this, {{150, 100, GOLD},        {153, 100, CURTAIN_RED}, {164, 100, GOLD},
                        {164, 196, CURTAIN_RED}, {170, 100, CURTAIN_RED}, {172, 100, FOLD_RED},
                        {174, 100, FOLD_RED},    {175, 100, CURTAIN_RED}, {192, 100, FOLD_RED},
                        {198, 100, MARKER},      {168, 196, GOLD},        {198, 184, GOLD},
                        {807, 100, GOLD},        {770, 100, CURTAIN_RED}, {480, 10, CURTAIN_RED},
                        {454, 40, CURTAIN_RED},  {454, 46, FOLD_RED},     {454, 48, MARKER},
                        {186, 228, LAMP_LIGHT},  {182, 233, IRON},        {775, 228, LAMP_LIGHT}});
  EXPECT_NE(at(200, 215), MARKER);  // the footlights' glow reaches up the stage
}

TEST_F(StageScenery, FloorBoardsAndClosedTrapdoors) {
  clear();
  draw_stage_floor(canvas, frame(0));
  expect_pixels(*this, {{480, 196, STAGE_FLOOR},
                        {480, 195, MARKER},
                        {480, 200, FLOORBOARD},
                        {480, 230, FLOORBOARD},
                        {480, 231, STAGE_FLOOR},
                        {2, 235, STAGE_FLOOR},
                        {1, 235, MARKER},
                        {412, 218, INK},
                        {487, 225, INK},
                        {450, 221, STAGE_FLOOR},
                        {642, 218, INK},
                        {717, 225, INK},
                        {680, 221, STAGE_FLOOR}});
}

TEST_F(StageScenery, CurtainsHangOverTheCabinetAndTheShade) {
  pictures.fennick_shade = solid_picture(20, 136, 0x00FF00);
  show.stage_mood = 3;
  RenderState state;
  state.pictures = pictures;
  state.memory = memory;
  state.memory.now_ms = 4000;
  draw_stage_view(state, canvas, show, gesture);
  // Only his head and shoulders show above the cabinet's lintel; the right
  // drape covers the cabinet's right edge.
  expect_pixels(*this, {{757, 60, 0x00FF00},
                        {757, 89, 0x00FF00},
                        {757, 95, GOLD},
                        {757, 140, GAUGE},
                        {770, 150, CURTAIN_RED}});
}

}  // namespace
