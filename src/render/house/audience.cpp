// The two theatre boxes and their twelve spectators: who reacts, who waves,
// and how each face, hat and gesture is drawn.
#include <algorithm>
#include <array>
#include <cmath>
#include <optional>

#include "render/event_memory.h"
#include "render/house/house_parts.h"
#include "render/house/house_view.h"
#include "render/kept_layers.h"
#include "render/palette.h"
#include "sim/show.h"

namespace {

constexpr std::array<int32_t, 2> BOX_X = {0, 810};  // left box, right box
constexpr int32_t BOX_TOP = 26;
constexpr int32_t BOX_WIDTH = 150;
constexpr int32_t BOX_HEIGHT = 210;
constexpr int32_t TIER_TOP = 34;
constexpr int32_t TIER_STEP = 104;
constexpr uint32_t BOX_DARK = 0x1A100E;
constexpr uint32_t BACK_WALL = 0x3A2018;
constexpr uint32_t LAMP_GLOW = 0xFFC070;
constexpr float LAMP_RADIUS = 70.0f;
constexpr float LAMP_STRENGTH = 0.1f;
constexpr uint32_t BALCONY_RED = 0xA8261E;

constexpr std::array<uint32_t, 4> COATS = {0x2B2A3A, 0x3C2A22, 0x23302A, 0x4A2A3A};
constexpr uint32_t BONNET = 0x6A3A5A;
constexpr uint32_t FEATHER = 0xF0E6CF;
constexpr uint32_t CAP = 0x5A3A22;
constexpr uint32_t TUFTS = 0x8A8A8A;
constexpr uint32_t MOUTH = 0x3A1010;
constexpr uint32_t SLEEVE = 0x3C2A22;
constexpr uint32_t ARM_SKIN = 0xE2B48C;

constexpr uint64_t REACTION_SHOWN_MS = 2800;
constexpr float REGULARS_LEGEND = 60.0f;
// Regulars join in this order as the legend grows: two at 60, all six at 100.
constexpr std::array<uint8_t, 6> REGULAR_ORDER = {2, 9, 4, 7, 0, 11};
constexpr uint32_t FIRST_REGULARS = 2;
constexpr float WAVE_THRESHOLD = -0.3f;

// One spectator as drawn this frame.
struct Spectator {
  uint8_t seat;
  SeatFigure figure;
  float t;  // figure x: the seat's x plus the lean toward the stage
  float h;  // head y with the figure's motion
  float l;  // +1 in the left box, -1 in the right: toward the stage
  float now;
  float mood;
  uint32_t skin;
};

// Strokes are discs stamped along a line at draw_line's steps: draw_line with
// a width of twice the radius stamps exactly those discs.
void stroke(Canvas& canvas, float x0, float y0, float x1, float y1, float radius, uint32_t colour) {
  draw_line(canvas, x0, y0, x1, y1, 2.0f * radius, colour);
}

void ink_line(Canvas& canvas, float x0, float y0, float x1, float y1) {
  draw_line(canvas, x0, y0, x1, y1, 1.0f, INK);
}

void dot(Canvas& canvas, float x, float y) {
  fill_disc(canvas, x, y, 1.3f, INK);
}

// A hand or fist: an ink disc with a skin disc inside.
void hand(Canvas& canvas, float x, float y, float outer, float inner, uint32_t skin) {
  fill_disc(canvas, x, y, outer, INK);
  fill_disc(canvas, x, y, inner, skin);
}

uint32_t rgb(float r, float g, float b) {
  return uint32_t(std::lround(r)) << 16 | uint32_t(std::lround(g)) << 8 | uint32_t(std::lround(b));
}

bool is_regular(uint8_t seat, float legend) {
  if (!(legend >= REGULARS_LEGEND)) return false;
  const uint32_t count =
      std::min<uint32_t>(uint32_t(trunc_i32((legend - REGULARS_LEGEND) / 10.0f)) + FIRST_REGULARS,
                         uint32_t(REGULAR_ORDER.size()));
  return std::find(REGULAR_ORDER.begin(), REGULAR_ORDER.begin() + count, seat) !=
         REGULAR_ORDER.begin() + count;
}

Spectator pose(const EventMemory& memory, const Show& show, uint8_t seat) {
  Spectator s{};
  s.seat = seat;
  s.figure = seat_figure(memory, show.legend, seat);
  s.now = float(memory.now_ms);
  s.mood = show.mood;
  s.l = seat < 6 ? 1.0f : -1.0f;
  const float lean = s.l * (6.0f * std::max(show.mood, 0.0f) + (s.figure.waving ? 4.0f : 0.0f));
  s.t = float(seat_x(seat)) + lean;

  const float fs = float(seat);
  float motion = 0.0f;
  switch (s.figure.type) {
    case Figure::Laugh:
      motion = -8.0f * std::fabs(std::sin(fs + s.now / 90.0f));
      break;
    case Figure::Jeer:
      motion = 2.0f * std::sin(fs + s.now / 160.0f);
      break;
    case Figure::Applause:
      motion = 1.5f * std::sin(s.now / 130.0f + fs);
      break;
    default:
      break;
  }
  s.h = float(seat_head_y(seat)) + motion;
  if (s.figure.type == Figure::Gasp) s.h -= 3.0f;
  if (s.figure.waving) s.h += 3.0f;

  // A sour house reddens; a jeering face reddens a little more.
  const float k = std::min(
      1.0f, 0.8f * std::max(-show.mood, 0.0f) + (s.figure.type == Figure::Jeer ? 0.3f : 0.0f));
  s.skin = rgb(226.0f - 26.0f * k, 180.0f - 84.0f * k, 140.0f - 66.0f * k);
  return s;
}

void draw_hat(Canvas& canvas, const Spectator& s) {
  const float t = s.t;
  const float h = s.h;
  switch (seat_look(s.seat).hat) {
    case HatKind::TopHat:
      fill_ellipse(canvas, t, h - 9.0f, 9.0f, 6.0f, INK);
      fill_rect(canvas, trunc_i32(t) - 13, trunc_i32(h) - 6, 26, 3, INK);
      break;
    case HatKind::Bonnet:
      fill_ellipse(canvas, t, h - 8.0f, 12.0f, 6.0f, BONNET);
      stroke(canvas, t + 6.0f, h - 12.0f, t + 14.0f, h - 22.0f, 1.0f, FEATHER);
      break;
    case HatKind::Cap:
      fill_ellipse(canvas, t, h - 7.0f, 9.0f, 4.0f, CAP);
      break;
    case HatKind::Bare:
      fill_disc(canvas, t - 9.0f, h - 2.0f, 3.0f, TUFTS);
      fill_disc(canvas, t + 9.0f, h - 2.0f, 3.0f, TUFTS);
      break;
  }
}

void draw_idle_face(Canvas& canvas, const Spectator& s) {
  const float t = s.t;
  const float h = s.h;
  const float l = s.l;
  if (s.figure.waving) {
    dot(canvas, t - 4.0f + 1.5f * l, h + 0.5f);
    dot(canvas, t + 4.0f + 1.5f * l, h + 0.5f);
    ink_line(canvas, t - 6.0f, h - 6.0f, t - 2.0f, h - 7.0f);
    ink_line(canvas, t + 2.0f, h - 7.0f, t + 6.0f, h - 6.0f);
    fill_ring(canvas, t + l, h + 6.0f, 1.6f, 1.0f, MOUTH);
    return;
  }
  // A pleased house looks toward the stage and smiles; a sour one frowns.
  const float e = s.mood > 0.2f ? 1.5f * l : 0.0f;
  dot(canvas, t - 4.0f + e, h - 2.0f);
  dot(canvas, t + 4.0f + e, h - 2.0f);
  const float j = 1.25f * std::clamp(s.mood, -1.0f, 1.0f);
  ink_line(canvas, t - 4.0f, h + 5.0f - j, t, h + 5.0f + j);
  ink_line(canvas, t, h + 5.0f + j, t + 4.0f, h + 5.0f - j);
}

void draw_face(Canvas& canvas, const Spectator& s) {
  const float t = s.t;
  const float h = s.h;
  const float l = s.l;
  const float fs = float(s.seat);
  const float f = 1.5f * l;
  switch (s.figure.type) {
    case Figure::Idle:
      draw_idle_face(canvas, s);
      break;
    case Figure::Murmur: {
      const float g = s.seat % 2 == 0 ? -1.5f : 1.5f;  // neighbours look at each other
      dot(canvas, t - 4.0f + g, h - 2.0f);
      dot(canvas, t + 4.0f + g, h - 2.0f);
      fill_ellipse(canvas, t + g, h + 5.0f, 2.0f,
                   0.8f + 1.5f * std::fabs(std::sin(s.now / 110.0f + fs)), MOUTH);
      break;
    }
    case Figure::Gasp:
      fill_ring(canvas, t - 4.0f + f, h - 2.0f, 2.5f, 1.0f, INK);
      fill_ring(canvas, t + 4.0f + f, h - 2.0f, 2.5f, 1.0f, INK);
      fill_ellipse(canvas, t, h + 5.0f, 2.5f, 3.5f, MOUTH);
      hand(canvas, t - 12.0f, h + 4.0f, 5.0f, 3.5f, s.skin);
      hand(canvas, t + 12.0f, h + 4.0f, 5.0f, 3.5f, s.skin);
      break;
    case Figure::Laugh:
      ink_line(canvas, t - 6.0f, h - 3.0f, t - 2.0f, h - 2.0f);
      ink_line(canvas, t + 2.0f, h - 2.0f, t + 6.0f, h - 3.0f);
      fill_ellipse(canvas, t, h + 4.0f, 5.0f, 3.5f, MOUTH);
      break;
    case Figure::Jeer:
      ink_line(canvas, t - 6.0f, h - 5.0f, t - 2.0f, h - 3.0f);
      ink_line(canvas, t + 6.0f, h - 5.0f, t + 2.0f, h - 3.0f);
      dot(canvas, t - 4.0f, h - 1.0f);
      dot(canvas, t + 4.0f, h - 1.0f);
      ink_line(canvas, t - 4.0f, h + 6.0f, t, h + 4.0f);
      ink_line(canvas, t, h + 4.0f, t + 4.0f, h + 6.0f);
      hand(canvas, t + 14.0f * l + 3.0f * std::sin(fs + s.now / 70.0f), h - 10.0f, 5.5f, 4.0f,
           s.skin);
      break;
    case Figure::Applause: {
      dot(canvas, t - 4.0f + f, h - 2.0f);
      dot(canvas, t + 4.0f + f, h - 2.0f);
      ink_line(canvas, t - 4.0f, h + 4.0f, t, h + 6.0f);
      ink_line(canvas, t, h + 6.0f, t + 4.0f, h + 4.0f);
      const float c = 5.0f * std::fabs(std::sin(fs + s.now / 80.0f));
      hand(canvas, t - 4.0f - c, h - 14.0f, 5.0f, 3.5f, s.skin);
      hand(canvas, t + 4.0f + c, h - 14.0f, 5.0f, 3.5f, s.skin);
      break;
    }
  }
}

void draw_spectator(Canvas& canvas, const Spectator& s) {
  const float t = s.t;
  const float h = s.h;
  const PointF body[] = {{t - 16.0f, h + 22.0f},
                         {t - 12.0f, h + 10.0f},
                         {t + 12.0f, h + 10.0f},
                         {t + 16.0f, h + 22.0f}};
  fill_polygon_outlined(canvas, body, seat_look(s.seat).coat);
  fill_disc(canvas, t, h, 11.5f, INK);
  fill_disc(canvas, t, h, 10.0f, s.skin);
  draw_hat(canvas, s);
  draw_face(canvas, s);
}

// A waving regular's arm hangs over the balcony rail toward the stage.
void draw_waving_arm(Canvas& canvas, const Spectator& s) {
  const float x = s.t;
  const float y = float(seat_head_y(s.seat)) + 3.0f;
  const float l = s.l;
  stroke(canvas, x + 8.0f * l, y + 11.0f, x + 15.0f * l, y + 19.0f, 2.5f, INK);
  stroke(canvas, x + 8.0f * l, y + 11.0f, x + 15.0f * l, y + 19.0f, 1.5f, SLEEVE);
  stroke(canvas, x + 15.0f * l, y + 19.0f, x + 22.0f * l, y + 26.0f, 1.75f, INK);
  stroke(canvas, x + 15.0f * l, y + 19.0f, x + 22.0f * l, y + 26.0f, 0.8f, ARM_SKIN);
  hand(canvas, x + 15.0f * l, y + 19.0f, 5.0f, 3.5f, ARM_SKIN);
}

// A tier's back wall, from its box's left edge and the tier's top, and its
// lamp, on the wall.
constexpr Rect TIER_WALL = {6, 0, 138, 92};
constexpr int32_t TIER_LAMP_X = 75, TIER_LAMP_Y = 30;

// The back wall with its lamp's light on it, as every tier shows it: the lamp
// sits a whole number of pixels from the wall's corner in each, so its light
// falls on the plain wall the same way. Lit once and copied.
const Picture& lit_back_wall() {
  static const Picture wall = [] {
    Canvas lit = make_canvas(uint32_t(TIER_WALL.w), uint32_t(TIER_WALL.h));
    fill_rect(lit, 0, 0, TIER_WALL.w, TIER_WALL.h, BACK_WALL);
    glow(lit, float(TIER_LAMP_X - TIER_WALL.x), float(TIER_LAMP_Y - TIER_WALL.y), LAMP_RADIUS,
         LAMP_GLOW, LAMP_STRENGTH);
    Picture picture{{}, lit.width, lit.height};
    picture.rgba.reserve(lit.pixels.size() * 4);
    for (const uint32_t p : lit.pixels) {
      picture.rgba.insert(picture.rgba.end(),
                          {uint8_t(p >> 16), uint8_t(p >> 8), uint8_t(p), uint8_t(255)});
    }
    return picture;
  }();
  return wall;
}

void draw_tier(Canvas& canvas, const EventMemory& memory, const Show& show, int32_t bx,
               uint8_t first_seat, int32_t y0) {
  // The wall lit as one copy, and the lamp's light beyond it where it reaches.
  const Rect wall = {bx + TIER_WALL.x, y0 + TIER_WALL.y, TIER_WALL.w, TIER_WALL.h};
  blit(canvas, lit_back_wall(), wall.x, wall.y, 1.0f, false);
  glow_around(canvas, wall, float(bx + TIER_LAMP_X), float(y0 + TIER_LAMP_Y), LAMP_RADIUS,
              LAMP_GLOW, LAMP_STRENGTH);

  std::array<Spectator, 3> row{};
  for (uint8_t i = 0; i < 3; ++i) {
    row[i] = pose(memory, show, uint8_t(first_seat + i));
    draw_spectator(canvas, row[i]);
  }

  fill_rect(canvas, bx + 2, y0 + 62, 146, 30, INK);
  fill_rect(canvas, bx + 4, y0 + 64, 142, 26, BALCONY_RED);
  fill_rect(canvas, bx + 2, y0 + 62, 146, 4, GOLD);
  for (int32_t k = 0; k < 4; ++k) {
    fill_disc(canvas, float(bx + 22 + 36 * k), float(y0 + 78), 3.0f, GOLD);
  }
  for (const Spectator& s : row) {
    if (s.figure.waving) draw_waving_arm(canvas, s);
  }
}

}  // namespace

SeatLook seat_look(uint8_t seat) {
  const uint32_t hash = uint32_t(seat) * 2654435761u;
  return {COATS[(hash >> 3) & 3], HatKind((hash >> 7) & 3)};
}

SeatFigure seat_figure(const EventMemory& memory, float legend, uint8_t seat) {
  const CaptionRequest& request = memory.last_caption_request;
  const uint64_t now = memory.now_ms;
  const std::optional<uint64_t> age = age_since(now, request.at);
  const bool live =
      age.has_value() && *age < REACTION_SHOWN_MS && request.reaction <= Reaction::Applause;
  if (live && seat_reacts(seat, request.intensity)) {
    return {Figure(uint8_t(request.reaction) + 1), false};
  }
  if (is_regular(seat, legend)) {
    const float wave = std::sin(1.7f * float(seat) + float(now) / 1300.0f);
    return {Figure::Idle, wave > WAVE_THRESHOLD};
  }
  return {};
}

LayerKey boxes_key(const EventMemory& memory, const Show& show) {
  LayerKey key;
  for (uint8_t seat = 0; seat < SEAT_COUNT; ++seat) {
    const Spectator s = pose(memory, show, seat);
    key.add(s.figure.type).add(s.figure.waving).add(s.t).add(s.h).add(s.l).add(s.mood).add(s.skin);
    // A murmur, a jeer and applause move with the clock beyond the head's motion.
    const Figure f = s.figure.type;
    if (f == Figure::Murmur || f == Figure::Jeer || f == Figure::Applause) key.add(s.now);
  }
  return key;
}

void draw_boxes(Canvas& canvas, const EventMemory& memory, const Show& show) {
  for (size_t side = 0; side < BOX_X.size(); ++side) {
    const int32_t bx = BOX_X[side];
    fill_rect(canvas, bx, BOX_TOP, BOX_WIDTH, BOX_HEIGHT, BOX_DARK);
    for (uint8_t tier = 0; tier < 2; ++tier) {
      const uint8_t first_seat = uint8_t(6 * side + 3 * tier);
      draw_tier(canvas, memory, show, bx, first_seat, TIER_TOP + TIER_STEP * tier);
    }
  }
}
