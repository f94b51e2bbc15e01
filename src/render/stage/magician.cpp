// The magician himself: his place, his poses or drawn figure, the carriers of
// the shouldered ending, his shade and the accident's ghost.
#include "render/stage/magician.h"

#include <algorithm>
#include <cmath>
#include <optional>
#include <utility>

#include "desk_gfx/pictures.h"
#include "render/event_memory.h"
#include "render/stage/stage_parts.h"
#include "sim/show.h"

namespace {

constexpr uint32_t COAT = 0x23202A;
constexpr uint32_t TROUSERS = 0x2C2A33;
constexpr uint32_t SASH_RED = 0xA8261E;
constexpr uint32_t MOUTH = 0x5A1A14;
constexpr uint32_t SWEAT = 0x9FC8E8;

constexpr float BOARDS_Y = 218.0f;  // his feet on the stage floor
// Measured from memory.bill_changed_at; it drives the bobbing pose and the moving mouth.
constexpr uint64_t TALK_MS = 1800;  // he talks this long after the bill changes

// The false bottom: down 46 px in 200 ms, up again between 1600 and 2200 ms.
constexpr uint64_t DROP_MS = 2200;
// Worked through drop_depth: at 100 ms the feet are 23 px down, from 200 to 1600 ms they are 46 px
// down, at 1900 ms they are 23 px down, and at 2200 ms they are back at 0.
constexpr float DROP_DEPTH = 46.0f;
// One row below BOARDS_Y, so any drop of more than 1 px brings the floor patch and trap edge in
// front of him.
constexpr float SUNK_BELOW = 219.0f;  // feet lower than this are under the boards

// The ghost's whole life. It rises over the first 900 ms and fades from 2200 ms to the end.
constexpr uint64_t GHOST_MS = 3000;

constexpr int32_t CARRIERS_FEET_ROW = 218;  // the stagehands' bodies reach this row, included

// A stagehand: `dx` is his offset from the magician's x, `body` and `hair` his colours.
struct Carrier {
  float dx;
  uint32_t body;
  uint32_t hair;
};
constexpr Carrier CARRIERS[] = {
    {-26.0f, 0x3A2A22, INK}, {0.0f, 0x2A2A3A, 0x5A3A22}, {26.0f, 0x4A2A20, 0x4C4A46}};

bool talking(const EventMemory& memory) {
  const std::optional<uint64_t> age = age_since(memory.now_ms, memory.bill_changed_at);
  // Having no age counts as not talking.
  return age.has_value() && *age < TALK_MS;
}

bool shouldered(const Show& show) {
  return show.phase == Phase::Ending && show.ending == Ending::Shouldered;
}

float drop_depth(const EventMemory& memory) {
  const SabotageMark& mark = memory.last_sabotage;
  if (mark.kind != Sabotage::DropFalseBottom) return 0.0f;
  const std::optional<uint64_t> age = age_since(memory.now_ms, mark.at);
  if (!age.has_value() || *age >= DROP_MS) return 0.0f;
  const float a = float(*age);
  // This is the product of a 200 ms ramp down and a 600 ms ramp back up starting at 1600 ms.
  return std::min(a / 200.0f, 1.0f) * DROP_DEPTH * (1.0f - std::max(a - 1600.0f, 0.0f) / 600.0f);
}

// Three stagehands under him, their bodies reaching down to the boards.
void draw_carriers(Canvas& canvas, float mx, float my) {
  // The carriers' heads sit 14 px below the magician's feet. Each body runs from 6 rows under the
  // head's centre down to row 218 inclusive. Shouldered feet at 184 give hy 198, body_top 204 and
  // a height of 15 rows.
  const float hy = my + 14.0f;
  for (const Carrier& c : CARRIERS) {
    const float cx = mx + c.dx;
    const int32_t body_top = trunc_i32(hy) + 6;
    fill_rect(canvas, trunc_i32(cx) - 11, body_top, 22, CARRIERS_FEET_ROW + 1 - body_top, c.body);
    fill_disc(canvas, cx, hy, 10.5f, INK);
    fill_disc(canvas, cx, hy, 9.0f, SKIN);
    fill_ellipse(canvas, cx, hy - 6.0f, 9.0f, 4.0f, c.hair);
  }
}

// A pose picture standing with its bottom centre at (x, bottom); returns its top row.
int32_t blit_standing(Canvas& canvas, const Picture& pose, int32_t x, int32_t bottom) {
  const int32_t w = int32_t(pose.width);
  const int32_t h = int32_t(pose.height);
  // The picture is drawn at its own size, centred on x with its last row just above `bottom`.
  blit_scaled(canvas, pose, x - w / 2, bottom - h, w, h);
  return bottom - h;
}

void draw_pose(Canvas& canvas, const StageFrame& frame, const Picture& pose, float mx, float my) {
  const PictureSet& pictures = frame.pictures;
  const float t = float(frame.memory.now_ms);
  // stage_mood 3 and above never reach here, because draw_magician returns early for the cabinet,
  // so the default case serves mood 2.
  switch (frame.show.stage_mood) {
    case 0: {
      // While talking he rises 0 to 2 px (negative y is up), otherwise he stands still.
      const float bob = talking(frame.memory) ? -2.0f * std::fabs(std::sin(t / 140.0f)) : 0.0f;
      blit_standing(canvas, pose, trunc_i32(mx), trunc_i32(my + bob));
      break;
    }
    case 1: {
      // Flustered: he trembles, and his head bobs loose above his collar.
      const int32_t x = trunc_i32(mx + 1.5f * std::sin(t / 47.0f));
      const int32_t top = blit_standing(canvas, pose, x, trunc_i32(my + 5.0f));
      if (pictures.fennick_head.has_value()) {
        const Picture& head = *pictures.fennick_head;
        // The loose head floats 7 to 11 px above the pose's top and 3 px right of centre.
        const int32_t lift = trunc_i32(4.0f * std::fabs(std::sin(t / 90.0f)) + 7.0f);
        blit_scaled(canvas, head, x - int32_t(head.width) / 2 + 3, top - lift, int32_t(head.width),
                    int32_t(head.height));
      }
      break;
    }
    default: {
      if (pictures.embers.has_value()) {
        const Picture& embers = *pictures.embers;
        // The embers stand 40 px right of him with their foot at row 228, blended at 0.32.
        blit(canvas, embers, trunc_i32(mx) - int32_t(embers.width) / 2 + 40,
             228 - int32_t(embers.height), 0.32f, true);
      }
      blit_standing(canvas, pose, trunc_i32(mx), trunc_i32(my - 3.0f));
      break;
    }
  }
}

// An arm from the shoulder on the hand's side, ending in a white glove.
void draw_arm(Canvas& canvas, float x, float y, PointF hand) {
  // The shoulder is chosen on the hand's side, 15 px from the body line, at 87 px above the feet.
  const float shoulder_x = hand.x < x ? x - 15.0f : x + 15.0f;
  // The wide INK stroke and the narrower coat stroke over it leave a dark outline; legs, head and
  // carriers use the same pairing.
  draw_line(canvas, shoulder_x, y - 87.0f, hand.x, hand.y, 7.0f, INK);
  draw_line(canvas, shoulder_x, y - 87.0f, hand.x, hand.y, 4.0f, COAT);
  fill_disc(canvas, hand.x, hand.y, 5.0f, INK);
  fill_disc(canvas, hand.x, hand.y, 3.5f, STAGE_WHITE);
}

void draw_legs_and_coat(Canvas& canvas, float x, float y, float stride) {
  // Each leg is drawn twice, INK at 8 px then trousers at 5 px. The stride moves the two feet in
  // opposite directions.
  for (const auto& [width, colour] : {std::pair{8.0f, INK}, std::pair{5.0f, TROUSERS}}) {
    draw_line(canvas, x - 5.0f, y - 46.0f, x - 6.0f + stride, y - 3.0f, width, colour);
    draw_line(canvas, x + 5.0f, y - 46.0f, x + 6.0f - stride, y - 3.0f, width, colour);
  }
  fill_ellipse(canvas, x - 9.0f + stride, y - 2.0f, 7.0f, 3.0f, INK);
  fill_ellipse(canvas, x + 9.0f - stride, y - 2.0f, 7.0f, 3.0f, INK);
  const PointF coat[] = {{x - 17.0f, y - 90.0f}, {x + 17.0f, y - 90.0f}, {x + 20.0f, y - 42.0f},
                         {x + 4.0f, y - 48.0f},  {x - 4.0f, y - 48.0f},  {x - 24.0f, y - 32.0f}};
  fill_polygon_outlined(canvas, coat, COAT);
  const PointF shirt[] = {{x - 6.0f, y - 89.0f}, {x + 6.0f, y - 89.0f}, {x, y - 64.0f}};
  fill_polygon(canvas, shirt, STAGE_WHITE);
  draw_line(canvas, x - 14.0f, y - 86.0f, x + 13.0f, y - 52.0f, 4.0f, SASH_RED);
}

void draw_head(Canvas& canvas, float x, float y, uint8_t mood, float t, bool talks) {
  // All head parts are placed from the feet's y; the face is centred 104 px above them.
  fill_disc(canvas, x, y - 104.0f, 13.5f, INK);
  fill_disc(canvas, x, y - 104.0f, 12.0f, SKIN);
  fill_disc(canvas, x - 4.0f, y - 107.0f, 1.6f, INK);
  fill_disc(canvas, x + 4.0f, y - 107.0f, 1.6f, INK);
  if (mood == 1) {  // knitted brows and a drop of sweat running down
    draw_line(canvas, x - 7.0f, y - 112.0f, x - 2.0f, y - 110.0f, 1.0f, INK);
    draw_line(canvas, x + 7.0f, y - 112.0f, x + 2.0f, y - 110.0f, 1.0f, INK);
    const float f = fraction(t / 400.0f);
    fill_disc(canvas, x + 13.0f, y - 108.0f + 10.0f * f, 2.0f, SWEAT);
  }
  draw_line(canvas, x - 1.0f, y - 101.0f, x - 9.0f, y - 102.0f, 3.0f, INK);
  draw_line(canvas, x + 1.0f, y - 101.0f, x + 9.0f, y - 102.0f, 3.0f, INK);
  fill_disc(canvas, x - 10.0f, y - 104.0f, 2.0f, INK);
  fill_disc(canvas, x + 10.0f, y - 104.0f, 2.0f, INK);
  // The mouth's half height swings between 2 and 5 while he talks and is 1 otherwise.
  const float open = talks ? 2.0f + 3.0f * std::fabs(std::sin(t / 90.0f)) : 1.0f;
  fill_ellipse(canvas, x, y - 97.0f, 3.5f, open, MOUTH);
  // The top hat, tipped over one eye when he is flustered.
  const float tip = mood == 1 ? 5.0f : 0.0f;
  const PointF crown[] = {{x - 10.0f + tip, y - 116.0f},
                          {x + 10.0f + tip, y - 116.0f},
                          {x + 11.0f + 1.6f * tip, y - 144.0f},
                          {x - 9.0f + 1.6f * tip, y - 144.0f}};
  fill_polygon_outlined(canvas, crown, INK);
  fill_rect(canvas, trunc_i32(x - 9.0f + tip), trunc_i32(y - 116.0f) - 7, 19, 4, SASH_RED);
  fill_rect(canvas, trunc_i32(x - 16.0f + tip), trunc_i32(y - 116.0f) - 2, 32, 4, INK);
}

// The magician drawn in strokes, for a bearing whose painted pose is missing.
void draw_figure(Canvas& canvas, uint8_t mood, float mx, float y, float t, bool talks) {
  const float x = mx + (mood == 1 ? 1.5f * std::sin(t / 31.0f) : 0.0f);
  const float stride = mood == 0 ? 6.0f * std::sin(t / 160.0f) : 0.0f;
  draw_legs_and_coat(canvas, x, y, stride);
  // These raised hands stay for any mood other than 0 and 1.
  PointF a{x - 38.0f, y - 120.0f};  // pleased: both hands raised wide
  PointF b{x + 38.0f, y - 120.0f};
  if (mood == 0) {  // one hand low on the cane, one raised
    a = {x - 22.0f, y - 44.0f};
    b = {x + 34.0f, y - 116.0f + 6.0f * std::sin(t / 300.0f)};
  } else if (mood == 1) {  // both hands flapping
    const float flap = 8.0f * std::sin(t / 70.0f);
    a = {x - 30.0f, y - 120.0f + flap};
    b = {x + 30.0f, y - 120.0f - flap};
  }
  draw_arm(canvas, x, y, a);
  draw_arm(canvas, x, y, b);
  if (mood == 0) {
    // The cane runs from the low hand nearly to the boards, with a gold knob over the hand.
    draw_line(canvas, x - 22.0f, y - 44.0f, x - 28.0f, y - 2.0f, 3.0f, INK);
    fill_disc(canvas, x - 22.0f, y - 46.0f, 4.5f, INK);
    fill_disc(canvas, x - 22.0f, y - 46.0f, 3.0f, GOLD);
  }
  draw_head(canvas, x, y, mood, t, talks);
}

// The boards in front of a sunken magician, with the dark edge of the open trap.
void draw_floor_patch(Canvas& canvas, float mx) {
  // The patch covers rows 218 to 236 across 80 px, and the ink bar across rows 216 to 219 is the
  // trap's edge.
  const PointF patch[] = {
      {mx - 40.0f, 218.0f}, {mx + 40.0f, 218.0f}, {mx + 40.0f, 236.0f}, {mx - 40.0f, 236.0f}};
  fill_polygon(canvas, patch, STAGE_FLOOR);
  fill_rect(canvas, trunc_i32(mx) - 30, 216, 60, 4, INK);
}

}  // namespace

bool magician_in_cabinet(const Show& show) {
  return show.stage_mood >= 3;
}

MagicianPlace magician_place(const EventMemory& memory, const Show& show) {
  MagicianPlace place;
  place.x = magician_stage_x(memory, show.stage_mood, memory.now_ms);
  // He is off stage while in the cabinet and during the TheatreClosed ending.
  place.on_stage = !magician_in_cabinet(show) &&
                   !(show.phase == Phase::Ending && show.ending == Ending::TheatreClosed);
  place.feet_y = BOARDS_Y;
  if (shouldered(show)) {
    const float t = float(memory.now_ms);
    // Carried, his feet ride 30 to 34 px above the boards. Any false-bottom drop is then added on
    // top of that.
    place.feet_y = BOARDS_Y - (4.0f * std::fabs(std::sin(t / 160.0f)) + 30.0f);
  }
  place.feet_y += drop_depth(memory);
  return place;
}

void draw_shade_and_ghost(Canvas& canvas, const StageFrame& frame) {
  const PictureSet& pictures = frame.pictures;
  if (magician_in_cabinet(frame.show) && pictures.fennick_shade.has_value()) {
    const Picture& shade = *pictures.fennick_shade;
    const int32_t w = int32_t(shade.width);
    const int32_t h = int32_t(shade.height);
    // The shade stands in the cabinet, centred on column 757 with its foot at row 192.
    blit_scaled(canvas, shade, 757 - w / 2, 192 - h, w, h);
  }
  // A negative age means there is no ghost, and it also ensures pictures.ghost holds a picture
  // before it is dereferenced below.
  const float a = ghost_age(frame);
  if (a < 0.0f) return;
  // The ghost rises 70 px in 900 ms and fades over its last 800 ms.
  const Picture& ghost = *pictures.ghost;
  // At 2600 ms the opacity is 0.8 × (1 − 400 / 800) = 0.4.
  const float opacity = a < 2200.0f ? 0.8f : 0.8f * (1.0f - (a - 2200.0f) / 800.0f);
  // The ghost is centred on column 733, and its top climbs from row 138 to row 68.
  blit(canvas, ghost, 733 - int32_t(ghost.width) / 2,
       138 - trunc_i32(std::min(a / 900.0f, 1.0f) * 70.0f), opacity, false);
}

float ghost_age(const StageFrame& frame) {
  const GradeMark& grade = frame.memory.grade_shown;
  const std::optional<uint64_t> age = age_since(frame.memory.now_ms, grade.at);
  if (grade.grade != Grade::Accident || !age.has_value() || *age >= GHOST_MS ||
      !frame.pictures.ghost.has_value()) {
    return -1.0f;
  }
  return float(*age);
}

void draw_magician(Canvas& canvas, const StageFrame& frame) {
  const MagicianPlace place = magician_place(frame.memory, frame.show);
  if (!place.on_stage) return;
  const uint8_t mood = frame.show.stage_mood;
  // The carriers are drawn first so that the magician lies over them.
  if (shouldered(frame.show)) draw_carriers(canvas, place.x, place.feet_y);
  // Each mood has its own painted pose; when that slot is empty the stroke figure is drawn
  // instead.
  if (const std::optional<Picture>& pose = frame.pictures.fennick_poses[mood]) {
    draw_pose(canvas, frame, *pose, place.x, place.feet_y);
  } else {
    draw_figure(canvas, mood, place.x, place.feet_y, float(frame.memory.now_ms),
                talking(frame.memory));
  }
  // The floor patch comes last so it covers his lower body when he has sunk below the boards.
  if (place.feet_y > SUNK_BELOW) draw_floor_patch(canvas, place.x);
}
