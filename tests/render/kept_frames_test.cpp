// Frames drawn with kept layers against the same frames drawn plainly: every
// pixel of every frame of a scripted show, through every phase, the credits,
// moving pointers and changing legends, with the pixel font, a soft test font,
// the delivered fonts and painted pictures.
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "desk_gfx/pictures.h"
#include "main/delivery/delivery.h"
#include "render/frame.h"
#include "render/kept_layers.h"
#include "render/render_state.h"
#include "sim/show.h"
#include "text/font.h"
#include "ui/gesture_state.h"
#include "ui/menu.h"

namespace {

// A face like a delivered one: 10 x 14 cells of soft coverage, so its letters
// blend over the paper they are printed on.
Font soft_font(int32_t line_height) {
  Font font;
  font.ascent = 11;
  font.line_height = line_height;
  font.aa = true;
  constexpr uint32_t COLUMNS = 16, CELL_W = 10, CELL_H = 14;
  font.atlas = Picture{std::vector<uint8_t>(COLUMNS * CELL_W * 12 * CELL_H * 4), COLUMNS * CELL_W,
                       12 * CELL_H};
  for (size_t i = 0; i < font.atlas.rgba.size() / 4; ++i) {
    const size_t x = i % font.atlas.width, y = i / font.atlas.width;
    font.atlas.rgba[i * 4 + 0] = font.atlas.rgba[i * 4 + 1] = font.atlas.rgba[i * 4 + 2] = 255;
    font.atlas.rgba[i * 4 + 3] = uint8_t((x * 37 + y * 91) % 7 < 3 ? 255 : (x + y) % 5 * 50);
  }
  uint32_t index = 0;
  for (uint32_t code = 32; code <= 255; ++code) {
    if (code > 126 && code < 160) continue;
    font.glyphs.push_back({code,
                           {(index % COLUMNS) * CELL_W, (index / COLUMNS) * CELL_H, 8, 12},
                           9,
                           0,
                           -11});
    ++index;
  }
  build_code_map(font);
  return font;
}

FontSet soft_fonts() {
  FontSet fonts;
  fonts.fonts[size_t(Face::Bill)] = soft_font(24);
  fonts.fonts[size_t(Face::BillLarge)] = soft_font(30);
  fonts.fonts[size_t(Face::Text)] = soft_font(18);
  return fonts;
}

// A picture with a soft edge: opaque inside, fading out over its border.
Picture soft_picture(uint32_t w, uint32_t h, uint32_t rgb) {
  Picture picture{std::vector<uint8_t>(size_t(w) * h * 4), w, h};
  for (uint32_t y = 0; y < h; ++y) {
    for (uint32_t x = 0; x < w; ++x) {
      uint8_t* p = &picture.rgba[(size_t(y) * w + x) * 4];
      const uint32_t edge = std::min({x, y, w - 1 - x, h - 1 - y});
      p[0] = uint8_t(rgb >> 16);
      p[1] = uint8_t((rgb >> 8) + x);
      p[2] = uint8_t(rgb + y);
      p[3] = uint8_t(std::min<uint32_t>(edge * 60, 255));
    }
  }
  return picture;
}

PictureSet painted_pictures() {
  PictureSet set;
  set.stage_backdrop = soft_picture(624, 184, 0x304060);
  for (size_t i = 0; i < set.fennick_poses.size(); ++i) {
    set.fennick_poses[i] = soft_picture(54, i == 2 ? 149 : 136, 0x23202A + 0x100000 * uint32_t(i));
  }
  set.fennick_shade = soft_picture(54, 136, 0x4A4650);
  set.fennick_head = soft_picture(22, 12, 0xE2B48C);
  set.ghost = soft_picture(56, 135, 0xC8D0E8);
  set.embers = soft_picture(300, 250, 0xFF8A20);
  set.smoke = soft_picture(220, 270, 0xE0DCD4);
  for (uint8_t prop = 0; prop < PROP_COUNT; prop += 3) {
    set.prop_pictures[prop] = soft_picture(48, 48, 0x406080 + prop);
  }
  return set;
}

// The delivered fonts next to the program, or nothing.
std::optional<FontSet> delivered_fonts() {
  DeliveryReport report = open_delivery(GANTRYBELL_GAME_FOLDER);
  FontSet fonts = load_fonts(report);
  if (font_count(fonts) == 0) return std::nullopt;
  return fonts;
}

// Two render states fed the same frames: one keeping layers (and, as the
// game does, redrawing only what changed in its canvas, or not), one drawing
// every layer plainly. Every frame of the two must be the same.
struct TwinFrames {
  RenderState kept;
  RenderState plain;
  Canvas kept_canvas = make_canvas();
  Canvas plain_canvas = make_canvas();
  Show show = new_show(31, SaveData{});
  MenuState menu;
  GestureState gesture;
  uint64_t now_ms = 0;
  uint32_t frames = 0;

  TwinFrames(const FontSet& fonts, const PictureSet& pictures, bool redraw_changes) {
    for (RenderState* state : {&kept, &plain}) {
      state->fonts = fonts;
      state->pictures = pictures;
    }
    plain.kept.enabled = false;
    kept.kept.redraw_changes = redraw_changes;
  }

  // Changes made to the show as drawn, after each tick (which would undo them).
  std::function<void(Show&)> staging;
  // While false the show is not ticked: a staged show holds its phase.
  bool ticking = true;

  // One frame of each, with the show ticked by 16 ms first (its cues handed to both).
  ::testing::AssertionResult frame(std::vector<uint32_t> cues = {}) {
    if (ticking) {
      const std::vector<uint32_t> ticked = tick(show, 16);
      cues.insert(cues.begin(), ticked.begin(), ticked.end());
    }
    now_ms += 16;
    ++frames;
    Show drawn = show;
    if (staging) staging(drawn);
    compose_frame(kept, kept_canvas, drawn, menu, gesture, now_ms, cues);
    compose_frame(plain, plain_canvas, drawn, menu, gesture, now_ms, cues);
    if (kept_canvas.pixels == plain_canvas.pixels) return ::testing::AssertionSuccess();
    for (size_t i = 0; i < kept_canvas.pixels.size(); ++i) {
      if (kept_canvas.pixels[i] != plain_canvas.pixels[i]) {
        return ::testing::AssertionFailure()
               << "frame " << frames << " (" << phase_name(show.phase) << ", "
               << (menu.credits_open ? "credits, " : "") << "at " << now_ms << " ms): pixel ("
               << i % 960 << ", " << i / 960 << ") is " << std::hex << kept_canvas.pixels[i]
               << " kept and " << plain_canvas.pixels[i] << " plain";
      }
    }
    return ::testing::AssertionSuccess();
  }

  // `n` frames, calling `each` (with the frame's index) before every one.
  ::testing::AssertionResult frames_with(int n, const std::function<void(int)>& each) {
    for (int i = 0; i < n; ++i) {
      each(i);
      if (auto same = frame(); !same) return same;
    }
    return ::testing::AssertionSuccess();
  }

  void point_at(float x, float y) {
    gesture.pointer_x = x;
    gesture.pointer_y = y;
  }

  // An action applied to the show; its cues come with the next frame.
  void act(BotAction action) { apply(show, action); }

  // Time passing without frames drawn (the show is not ticked).
  void skip(uint64_t ms) { now_ms += ms; }
};

// Each change is held this many frames: long enough for a layer to be kept
// and then copied, so that an input its key leaves out shows as a stale frame.
constexpr int HOLD = 6;

#define EXPECT_FRAMES(twin, n, each) ASSERT_TRUE((twin).frames_with((n), (each)))
#define EXPECT_HELD(twin, change)                   \
  ASSERT_TRUE((twin).frames_with(HOLD, [&](int i) { \
    if (i == 0) change;                             \
  }))

// The title with its menu under a wandering pointer, a status line and the
// music's word changing, then the credits with the Back button hovered and
// the licence line.
void title_and_credits(TwinFrames& t) {
  for (const float y : {239.0f, 279.0f, 319.0f, 359.0f, 450.0f, 100.0f}) {
    EXPECT_HELD(t, t.point_at(480.0f, y));
  }
  EXPECT_HELD(t, t.menu.status_message = "Progress forgotten.");
  EXPECT_HELD(t, t.menu.status_message.clear());
  EXPECT_HELD(t, t.menu.weeks_worked = 3);
  EXPECT_HELD(t, t.menu.volume_word = "soft");
  t.menu.credits_open = true;
  EXPECT_HELD(t, t.point_at(480.0f, 490.0f));
  EXPECT_HELD(t, t.point_at(480.0f, 200.0f));
  EXPECT_HELD(t, t.kept.licence_notice = t.plain.licence_notice = true);
  t.menu.credits_open = false;
}

// A trick rigged by hand: the pointer over the shelves, a prop taken and
// carried, machines held and shaken, the sabotages hovered and held, the
// house reacting. Targets are cleared while the machines are worked alone, so
// that no lit arrows keep them changing.
void rig_a_trick(TwinFrames& t) {
  Show& show = t.show;
  for (uint8_t slot = 0; slot < SHELF_SLOTS; slot += 3) {
    EXPECT_HELD(t, t.point_at(float(43 + 72 * (slot % 4)), float(312 + 88 * (slot / 4))));
  }
  EXPECT_HELD(t, t.point_at(480.0f, 520.0f));
  for (uint8_t slot = 0; slot < SHELF_SLOTS; ++slot) {
    if (show.shelf[slot] != NONE_U8 && show.shelf[slot] == show.step_view[0].prop) {
      EXPECT_HELD(t, t.act(BotAction::pick_slot(slot)));
    }
  }
  for (const float x : {200.0f, 520.0f, 860.0f}) EXPECT_HELD(t, t.point_at(x, 150.0f));
  EXPECT_HELD(t, t.point_at(480.0f, 520.0f));
  // Hands on each machine: held at one value, then another, then let go with a
  // hint; its hold dial part way round; the prop in hand put down and taken up.
  uint8_t worked = 0;
  float progress = 0.0f;
  bool holding = true;
  t.staging = [&](Show& drawn) {
    for (StationView& view : drawn.station_view) view.target = false;
    for (StepView& step : drawn.step_view) step.show_prop = false;
    drawn.station_view[worked].progress = progress;
    drawn.holding = drawn.holding && holding;
  };
  for (uint8_t s = 0; s < STATION_COUNT; ++s) {
    worked = s;
    EXPECT_HELD(t, (t.gesture.station_pressed[s] = true, t.gesture.station_value[s] = 0.4f));
    EXPECT_HELD(t, holding = false);
    EXPECT_HELD(t, (holding = true, t.gesture.station_value[s] = 0.9f));
    EXPECT_HELD(t, (t.gesture.active_station = s, t.gesture.station_pressed[s] = false));
    EXPECT_HELD(t, (t.gesture.active_station = NONE_U8, t.gesture.hint_station = s));
    EXPECT_HELD(t, (t.gesture.hint_station = NONE_U8, progress = 0.3f));
    EXPECT_HELD(t, progress = 0.7f);
    progress = 0.0f;
    t.gesture.station_value[s] = 0.0f;
  }
  ASSERT_TRUE(
      t.frame({make_event(EventKind::WrongAction, uint8_t(Station::Cage), 1, show.held_prop),
               make_event(EventKind::WrongAction, uint8_t(Station::Ropes), 1, show.held_prop)}));
  EXPECT_FRAMES(t, 30, [](int) {});
  // On a night that hides the stations, the note names the next one only once
  // patience runs low.
  float patience = 0.9f;
  t.staging = [&](Show& drawn) {
    for (StepView& step : drawn.step_view) step.show_station = false;
    drawn.patience_fraction = patience;
  };
  EXPECT_FRAMES(t, HOLD, [](int) {});
  EXPECT_HELD(t, patience = 0.3f);
  t.staging = nullptr;
  // The sabotage panel hovered and a press held.
  for (uint32_t k = 0; k < SABOTAGE_COUNT; ++k) {
    const float y = float(k == 0 ? 371 : k == 1 ? 300 : 440);
    EXPECT_HELD(t, t.point_at(900.0f, y));
    EXPECT_HELD(t, (t.gesture.progress_shown = true, t.gesture.progress_item = k,
                    t.gesture.progress_value = 0.3f));
    EXPECT_HELD(t, t.gesture.progress_value = 0.8f);
    t.gesture.progress_shown = false;
  }
  // A sabotage thrown for real: the bill struck through and the magician dropping.
  EXPECT_HELD(t, t.act(BotAction::sabotage(uint8_t(Sabotage::DropFalseBottom))));
  EXPECT_FRAMES(t, 40, [](int) {});
  // A rider on the bill lights its paper a while.
  ASSERT_TRUE(t.frame({make_event16(EventKind::RiderAdded, 0, 0)}));
  t.skip(2100);
  EXPECT_FRAMES(t, 12, [](int) {});
  // A jeer, a step done and a sabotage, each let to play out.
  ASSERT_TRUE(t.frame({make_event(EventKind::CrowdReacted, 2, uint8_t(Reaction::Jeer))}));
  EXPECT_FRAMES(t, 30, [](int) {});
  ASSERT_TRUE(t.frame({make_event(EventKind::StepDone, uint8_t(Station::TrapdoorRight)),
                       make_event(EventKind::Sabotaged, uint8_t(Sabotage::ShowWires))}));
  EXPECT_FRAMES(t, 40, [](int) {});
  ASSERT_TRUE(t.frame({make_event(EventKind::Sabotaged, uint8_t(Sabotage::WrongVolunteer)),
                       make_event(EventKind::CrowdReacted, 1, uint8_t(Reaction::Gasp))}));
  EXPECT_FRAMES(t, 20, [](int) {});
  ASSERT_TRUE(t.frame({make_event(EventKind::CrowdReacted, 2, uint8_t(Reaction::Murmur))}));
  EXPECT_FRAMES(t, 20, [](int) {});
}

// The words drawn while rigging: a prop's name, the sabotages' labels, a
// caption over the house and a line struck from the bill.
void rig_texts(TwinFrames& t) {
  EXPECT_HELD(t, t.point_at(43.0f, 312.0f));
  for (const float y : {371.0f, 300.0f, 440.0f}) EXPECT_HELD(t, t.point_at(900.0f, y));
  ASSERT_TRUE(t.frame({make_event(EventKind::CrowdReacted, 1, uint8_t(Reaction::Laugh))}));
  EXPECT_FRAMES(t, 20, [](int) {});
  EXPECT_HELD(t, t.act(BotAction::sabotage(uint8_t(Sabotage::ShowWires))));
  EXPECT_FRAMES(t, 30, [](int) {});
}

// The standing, legend and mood stepping while nothing else moves, and the
// house's regulars waving as the legend grows.
void meters_move(TwinFrames& t) {
  for (const float standing : {80.0f, 45.0f, 20.0f}) EXPECT_HELD(t, t.show.standing = standing);
  for (const float legend : {30.0f, 65.0f, 100.0f}) EXPECT_HELD(t, t.show.legend = legend);
  for (const float mood : {-0.5f, 0.1f, 0.8f}) EXPECT_HELD(t, t.show.mood = mood);
  EXPECT_FRAMES(t, 40, [](int) {});
}

// A whole week, briefly: each phase drawn a while, with the rigging above on
// the first trick (or only its words), grades, the night's end and every ending.
void a_week(TwinFrames& t, void (*rigging)(TwinFrames&) = rig_a_trick) {
  Show& show = t.show;
  title_and_credits(t);
  t.act(BotAction::start());
  EXPECT_FRAMES(t, HOLD, [](int) {});
  // Another night's card, as a later night would show it.
  EXPECT_HELD(t, t.staging = [](Show& drawn) {
    drawn.night = 2;
    drawn.night_title = "Night 2: The Second Night";
  });
  t.staging = nullptr;
  while (show.phase == Phase::NightCard) ASSERT_TRUE(t.frame());
  EXPECT_FRAMES(t, 30, [](int) {});  // the bill board drops in
  t.act(BotAction::next());
  ASSERT_TRUE(t.frame());
  ASSERT_EQ(show.phase, Phase::Rig);
  rigging(t);
  const Show rigged = show;
  t.ticking = false;
  show.phase = Phase::Result;
  for (Grade grade : {Grade::Perfect, Grade::Botched, Grade::Accident}) {
    ASSERT_TRUE(t.frame({make_event16(EventKind::TrickGraded, uint8_t(grade), 0)}));
    EXPECT_FRAMES(t, 12, [&](int i) { show.stage_mood = uint8_t(i / 4); });
  }
  // The trick card's steps ticked off one by one.
  for (uint8_t done = 0; done <= show.step_count; ++done) {
    EXPECT_HELD(t, for (uint8_t i = 0; i < show.step_count; ++i) show.step_view[i].done = i < done);
  }
  show.phase = Phase::Between;
  meters_move(t);
  EXPECT_HELD(t, show.sabotage_kinds[1] = !show.sabotage_kinds[1]);
  show.phase = Phase::NightEnd;
  EXPECT_HELD(t, t.point_at(480.0f, 392.0f));
  EXPECT_HELD(t, t.point_at(480.0f, 300.0f));
  EXPECT_HELD(t, show.legend = 10.0f);
  EXPECT_HELD(t, show.takings += 120);
  show.phase = Phase::Ending;
  for (uint8_t e = 0; e < ENDING_COUNT; ++e) {
    EXPECT_HELD(t, (show.ending = Ending(e), show.stage_mood = uint8_t(3 - e % 3)));
    EXPECT_HELD(t, t.point_at(480.0f, 496.0f));
    EXPECT_HELD(t, t.point_at(480.0f, 420.0f));
  }
  show = rigged;
  t.ticking = true;
}

// Kept layers alone, and with only the changed part of each frame redrawn.
class KeptFrames : public ::testing::TestWithParam<bool> {};

INSTANTIATE_TEST_SUITE_P(RedrawingChanges, KeptFrames, ::testing::Bool());

TEST_P(KeptFrames, MatchPlainFramesWithThePixelFont) {
  TwinFrames twin{FontSet{}, PictureSet{}, GetParam()};
  a_week(twin);
}

// Painted pictures, and the fonts and then the pictures changed part way
// with nothing else changing: what was kept with the first must not outlive it.
TEST_P(KeptFrames, MatchPlainFramesWithPicturesAndAFontChange) {
  TwinFrames twin{soft_fonts(), painted_pictures(), GetParam()};
  title_and_credits(twin);
  EXPECT_FRAMES(twin, HOLD, [](int) {});
  FontSet other = soft_fonts();
  other.fonts[size_t(Face::Text)] = soft_font(22);
  std::swap(twin.kept.fonts, other);
  twin.plain.fonts = twin.kept.fonts;
  EXPECT_FRAMES(twin, HOLD, [](int) {});
  PictureSet repainted = painted_pictures();
  repainted.stage_backdrop = soft_picture(624, 184, 0x603040);
  std::swap(twin.kept.pictures, repainted);
  twin.plain.pictures = twin.kept.pictures;
  EXPECT_FRAMES(twin, HOLD, [](int) {});
  a_week(twin);
}

TEST_P(KeptFrames, MatchPlainFramesWithTheDeliveredFonts) {
  const std::optional<FontSet> fonts = delivered_fonts();
  if (!fonts) GTEST_SKIP() << "no delivered fonts next to the program";
  TwinFrames twin{*fonts, PictureSet{}, GetParam()};
  a_week(twin, rig_texts);
}

// Steady lights kept over a scene that changes beneath them, drawn now whole,
// now within a part of the canvas that cuts their rows short (as a frame
// redrawn where it changed does): every frame the same as the glows drawn
// plainly. The scene is black where it never changes, so notes of rows never
// lit whole cannot pass for lit ones.
TEST(KeptLights, MatchPlainGlowsDrawnWholeAndInParts) {
  const SteadyLight lights[] = {{100.0f, 60.0f, 26.0f, 0xFFD27A, 0.18f},
                                {131.0f, 60.0f, 26.0f, 0xFFD27A, 0.18f},
                                {200.0f, 70.0f, 40.0f, 0xC0503A, 0.3f}};
  struct Step {
    Rect part;      // where the frame is drawn; empty for all of it
    int32_t mover;  // the column of a figure crossing beneath the lights
  };
  const Step steps[] = {
      {{110, 40, 60, 30}, 120},  // first drawn in part: no row is noted whole
      {{}, 120},         {{}, 120},         {{110, 40, 60, 30}, 140},
      {{110, 40, 60, 30}, 140}, {{}, 140},  {{90, 30, 40, 80}, 100},
      {{150, 50, 100, 40}, 100}, {{}, 170},  {{}, 170},
  };
  KeptLayers kept;
  Canvas fast = make_canvas();
  Canvas plain = make_canvas();
  int frame = 0;
  for (const Step& step : steps) {
    ++frame;
    for (Canvas* c : {&fast, &plain}) {
      c->clip = step.part;
      fill_rect(*c, 0, 0, int32_t(c->width), int32_t(c->height), 0);
      fill_rect(*c, 60, 50, 200, 12, 0x553322);  // a floor under the lights
      fill_rect(*c, step.mover, 30, 14, 50, 0x2244AA);
    }
    draw_kept_lights(kept, KeptLightsId::Footlights, fast, lights);
    for (const SteadyLight& l : lights) glow(plain, l.cx, l.cy, l.r, l.colour, l.strength);
    ASSERT_EQ(fast.pixels, plain.pixels) << "frame " << frame;
  }
}

}  // namespace
