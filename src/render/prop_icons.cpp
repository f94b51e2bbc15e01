// Prop and station icons: 25 small vector shapes and six line icons.
#include <algorithm>
#include <array>
#include <cmath>
#include <initializer_list>

#include "desk_gfx/pictures.h"
#include "render/icons.h"
#include "render/palette.h"
#include "sim/content.h"

namespace {

// Shapes are drawn in units of a 44-pixel icon: draw_prop_shape divides the requested size by this
// to get the pen scale, so size 22 gives s = 0.5 and size 88 gives s = 2.
constexpr float REFERENCE_SIZE = 44.0f;
constexpr float OUTLINE = 1.5f;  // disc outlines stay this wide at every size

constexpr uint32_t RED = 0xA8261E;
constexpr uint32_t CREAM = 0xF2EBDA;
constexpr uint32_t WHITE = 0xFFFFFF;

// Each channel moved the fraction f of the way toward `target`, rounded.
uint32_t mix_toward(uint32_t colour, uint32_t target, float f) {
  uint32_t out = 0;
  for (int shift = 16; shift >= 0; shift -= 8) {
    const float ch = float((colour >> shift) & 0xFF);
    const float to = float((target >> shift) & 0xFF);
    const long v = std::lround(ch + (to - ch) * f);
    // The clamp keeps a fraction outside 0..1 from carrying a channel past a byte into its
    // neighbour.
    out |= uint32_t(std::clamp(v, 0L, 255L)) << shift;
  }
  return out;
}

// light mixes toward white and shaded mixes toward INK; both return colours that are derived each
// time they are called rather than stored.
uint32_t light(uint32_t c, float f = 0.35f) {
  return mix_toward(c, 0xFFFFFF, f);
}
uint32_t shaded(uint32_t c, float f) {
  return mix_toward(c, INK, f);
}

// Drawing in a shape's reference units: (dx, dy) lies at (cx + dx s, cy + dy s).
struct Pen {
  Canvas& canvas;
  float cx;
  float cy;
  float s;
  uint32_t base;

  float x(float dx) const { return cx + dx * s; }
  float y(float dy) const { return cy + dy * s; }
  // max(k s, floor) in pixels, for sizes that must not vanish when small.
  float at_least(float k, float floor) const { return std::max(k * s, floor); }
  // A scale factor for detail widths, such as eye radii, ring widths and stroke widths, that grow
  // with large icons but stay at their reference size on small ones.
  float unit() const { return std::max(s, 1.0f); }

  // r_px is already in pixels, so callers pass k * p.s for a scaled radius or k * p.unit() for a
  // detail radius.
  void disc(float dx, float dy, float r_px, uint32_t colour) const {
    fill_disc(canvas, x(dx), y(dy), r_px, colour);
  }
  // The INK disc is r*s + OUTLINE and is painted first, so only a 1.5-pixel rim stays visible
  // around the colour disc. For example, r 14 at s 0.5 gives an INK disc of radius 8.5 under a
  // colour disc of radius 7.
  void outlined_disc(float dx, float dy, float r, uint32_t colour) const {
    fill_disc(canvas, x(dx), y(dy), r * s + OUTLINE, INK);
    fill_disc(canvas, x(dx), y(dy), r * s, colour);
  }
  void ellipse(float dx, float dy, float a, float b, uint32_t colour) const {
    fill_ellipse(canvas, x(dx), y(dy), a * s, b * s, colour);
  }
  void stroke(float dx0, float dy0, float dx1, float dy1, float width, uint32_t colour) const {
    draw_line(canvas, x(dx0), y(dy0), x(dx1), y(dy1), width, colour);
  }
  // Rectangles take the truncated canvas position and the truncated pixel size.
  void panel(float dx, float dy, float w_px, float h_px, uint32_t colour) const {
    draw_panel(canvas, trunc_i32(x(dx)), trunc_i32(y(dy)), trunc_i32(w_px), trunc_i32(h_px),
               colour);
  }
  void rect(float dx, float dy, float w_px, float h_px, uint32_t colour) const {
    fill_rect(canvas, trunc_i32(x(dx)), trunc_i32(y(dy)), trunc_i32(w_px), trunc_i32(h_px), colour);
  }
  // Takes at most 16 offsets and silently drops the rest. The largest shape here, the token's
  // crown, uses 7.
  void polygon(std::initializer_list<PointF> offsets, uint32_t colour, bool outlined) const {
    std::array<PointF, 16> points{};
    size_t n = 0;
    for (const PointF& p : offsets) {
      if (n == points.size()) break;
      points[n++] = {x(p.x), y(p.y)};
    }
    const std::span<const PointF> used(points.data(), n);
    if (outlined) {
      fill_polygon_outlined(canvas, used, colour);
    } else {
      fill_polygon(canvas, used, colour);
    }
  }
};

// In every shape, later calls paint over earlier ones. Here the eye comes last so it sits on top
// of the head disc.
void draw_bird(const Pen& p) {
  p.polygon({{-18, 2}, {-4, -6}, {12, -2}, {20, 8}, {-6, 12}}, p.base, true);
  p.outlined_disc(12, -8, 6, p.base);
  p.polygon({{17, -9}, {23, -7}, {17, -5}}, GOLD, false);
  p.polygon({{-6, 0}, {4, -16}, {6, 2}}, light(p.base), true);
  p.disc(13, -9, 1.2f * p.unit(), INK);
}

void draw_turnip(const Pen& p) {
  p.outlined_disc(0, 4, 13, p.base);
  p.disc(-4, 9, 6 * p.s, 0xEDE6D6);
  // The leaves are drawn after the root disc, so they overlap its top edge.
  p.polygon({{-2, -8}, {-10, -22}, {0, -12}, {9, -22}, {3, -8}}, 0x5E8A3A, true);
  p.stroke(0, 17, 2, 22, 2, INK);
}

void draw_fish(const Pen& p) {
  p.polygon({{-20, 0}, {-6, -9}, {10, -6}, {14, 0}, {10, 6}, {-6, 9}}, p.base, true);
  p.polygon({{13, 0}, {22, -9}, {22, 9}}, p.base, true);
  p.stroke(-14, -2, 8, -2, 1, light(p.base));
  p.disc(-13, -2, 1.5f * p.unit(), INK);
}

void draw_watch(const Pen& p) {
  // The chain stroke comes first and the crown disc last, so the crown sits over the case rim.
  p.stroke(0, -18, 10, -26, 2, GOLD);
  p.outlined_disc(0, 0, 15, p.base);
  p.disc(0, 0, 11 * p.s, CREAM);
  p.stroke(0, 0, 0, -8, 2, INK);
  p.stroke(0, 0, 6, 2, 2, INK);
  p.outlined_disc(0, -17, 3, p.base);
}

void draw_hat(const Pen& p) {
  p.polygon({{-12, 6}, {-10, -12}, {10, -12}, {12, 6}}, p.base, true);
  // The brim's height is at least 4 px and the band's at least 2 px, so neither shrinks to nothing
  // on a tiny icon.
  p.panel(-21, 4, 42 * p.s, p.at_least(7, 4), p.base);
  p.rect(-11, -1, 22 * p.s, p.at_least(3, 2), RED);
  p.stroke(6, -12, 18, -24, 3, 0xF0E6CF);
}

void draw_cabbage(const Pen& p) {
  p.outlined_disc(0, 0, 16, p.base);
  p.disc(-4, -3, 9 * p.s, light(p.base));
  // The veins are the base colour darkened 40% toward INK, so they follow whatever colour the prop
  // is given.
  p.stroke(0, -14, 0, 14, 1, shaded(p.base, 0.4f));
  p.stroke(-10, -8, 6, 12, 1, shaded(p.base, 0.4f));
}

void draw_saw(const Pen& p) {
  p.polygon({{-20, -2}, {14, -6}, {14, 6}, {-20, 4}}, p.base, true);
  // Eight teeth at x = -18 + 4k. The last one, k = 7, spans -18 + 28 = 10 to 14, which ends at the
  // blade's right edge, just under the handle.
  for (int tooth = 0; tooth < 8; ++tooth) {
    const float tx = float(-18 + 4 * tooth);
    p.polygon({{tx, 4}, {tx + 2, 8}, {tx + 4, 4}}, INK, false);
  }
  p.panel(12, -10, 10 * p.s, 20 * p.s, 0x8A5A30);
}

void draw_sack(const Pen& p) {
  p.polygon({{-14, 16}, {-16, -2}, {-6, -12}, {6, -12}, {16, -2}, {14, 16}}, p.base, true);
  p.stroke(-7, -10, 7, -10, 2, ROPE);
  p.disc(-5, 2, 4 * p.s, light(p.base));
}

void draw_jar(const Pen& p) {
  p.panel(-12, -10, 24 * p.s, 26 * p.s, p.base);
  p.panel(-9, -16, 18 * p.s, p.at_least(7, 4), IRON);
  p.rect(-8, -6, p.at_least(4, 2), 16 * p.s, light(p.base));
}

void draw_case(const Pen& p) {
  p.panel(-16, -14, 32 * p.s, 28 * p.s, p.base);
  p.stroke(-14, -12, 14, 12, 2, shaded(p.base, 0.5f));
  p.stroke(-14, 12, 14, -12, 2, shaded(p.base, 0.5f));
}

void draw_ball(const Pen& p) {
  p.outlined_disc(0, 0, 14, p.base);
  p.disc(-5, -5, 4 * p.s, light(p.base));
}

void draw_bottle(const Pen& p) {
  p.panel(-9, -6, 18 * p.s, 24 * p.s, p.base);
  p.panel(-4, -18, 8 * p.s, 14 * p.s, p.base);
  p.rect(-6, -2, 12 * p.s, 8 * p.s, PAPER);
}

void draw_cards(const Pen& p) {
  p.polygon({{-21, -14}, {-3, -14}, {1, 14}, {-17, 14}}, p.base, true);
  p.polygon({{-11, -14}, {7, -14}, {7, 14}, {-11, 14}}, p.base, true);
  p.polygon({{-1, -14}, {17, -14}, {13, 14}, {-5, 14}}, p.base, true);
  p.polygon({{6, -7}, {11, 0}, {6, 7}, {1, 0}}, RED, false);
}

void draw_candle(const Pen& p) {
  // The INK ellipse is drawn one unit larger under the gold one, giving the dish an outline; the
  // mirror, egg, teapot and squirrel use the same layering.
  p.ellipse(0, 15, 15, 4, INK);
  p.ellipse(0, 14, 13, 3, GOLD);
  p.panel(-6, -8, 12 * p.s, 22 * p.s, p.base);
  p.stroke(0, -8, 0, -12, 1, INK);
  p.ellipse(0, -17, 3.5f, 6, 0xF29A3A);
  p.ellipse(0, -16, 2, 3.5f, 0xFFF0B0);
}

void draw_bouquet(const Pen& p) {
  // Each bloom gets its own stem, drawn from the common point (0, 10) before its disc, so the
  // stems disappear under the blooms and the wrapping paper.
  constexpr PointF BLOOMS[] = {{-9, -14}, {0, -19}, {9, -13}};
  for (const PointF& b : BLOOMS) {
    p.stroke(0, 10, b.x, b.y, 2, 0x4E7A34);
    p.outlined_disc(b.x, b.y, 6, p.base);
    p.disc(b.x, b.y, 2 * p.s, light(p.base, 0.5f));
  }
  p.polygon({{-10, 2}, {10, 2}, {3, 20}, {-3, 20}}, PAPER, true);
}

void draw_teapot(const Pen& p) {
  p.polygon({{-14, 0}, {-26, -10}, {-24, -13}, {-10, -6}}, p.base, true);
  // The handle ring is painted before the body, so the body ellipse covers the ring's inner half.
  // Its width uses unit(), so it never gets thinner than 3 px.
  fill_ring(p.canvas, p.x(15), p.y(1), 8 * p.s, 3 * p.unit(), INK);
  p.ellipse(0, 3, 16, 13, INK);
  p.ellipse(0, 3, 14, 11, p.base);
  p.ellipse(0, -9, 9, 3, INK);
  p.outlined_disc(0, -13, 3, p.base);
  p.disc(-6, 0, 3 * p.s, light(p.base));
}

void draw_mirror(const Pen& p) {
  p.panel(-3, 8, p.at_least(6, 4), 16 * p.s, 0x6A4A2A);
  p.ellipse(0, -4, 14, 17, INK);
  p.ellipse(0, -4, 12, 15, GOLD);
  p.ellipse(0, -4, 9, 12, p.base);
  p.stroke(-6, -12, 2, 2, 1, WHITE);
  p.stroke(2, 2, -1, 6, 1, INK);
}

void draw_key(const Pen& p) {
  // An INK ring with a thinner base ring inside makes an outlined bow. The shaft repeats this with
  // a 5-unit INK stroke under a 3-unit base stroke.
  fill_ring(p.canvas, p.x(-10), p.y(0), 9 * p.s, 4 * p.unit(), INK);
  fill_ring(p.canvas, p.x(-10), p.y(0), 8 * p.s, 3 * p.unit(), p.base);
  p.stroke(-2, 0, 20, 0, 5 * p.unit(), INK);
  p.stroke(-2, 0, 20, 0, 3 * p.unit(), p.base);
  // The two bits hang down from the shaft at x 12 and 18 and are at least 2 px wide.
  p.rect(12, 0, p.at_least(4, 2), 8 * p.s, p.base);
  p.rect(18, 0, p.at_least(3, 2), 6 * p.s, p.base);
}

void draw_egg(const Pen& p) {
  p.ellipse(0, 2, 13, 17, INK);
  p.ellipse(0, 2, 11, 15, p.base);
  p.stroke(-10, -4, 10, -4, 2, light(p.base, 0.6f));
  p.stroke(-10, 6, 10, 6, 2, light(p.base, 0.6f));
  p.disc(-4, -7, 3 * p.s, light(p.base));
}

void draw_music_box(const Pen& p) {
  p.panel(-17, -6, 34 * p.s, 20 * p.s, p.base);
  p.polygon({{-17, -6}, {-13, -14}, {19, -14}, {17, -6}}, shaded(p.base, 0.2f), true);
  p.rect(-13, 1, 26 * p.s, p.at_least(2, 1), GOLD);
  p.stroke(17, 3, 24, 3, 2, IRON);
  p.stroke(24, 3, 24, -4, 2, IRON);
  p.outlined_disc(24, -5, 2.5f, GOLD);
}

void draw_squirrel(const Pen& p) {
  p.ellipse(-10, -4, 10, 17, INK);
  p.ellipse(-10, -4, 8, 15, light(p.base, 0.15f));
  p.ellipse(4, 6, 10, 11, INK);
  p.ellipse(4, 6, 8, 9, p.base);
  p.outlined_disc(10, -8, 7, p.base);
  p.polygon({{7, -13}, {9, -21}, {12, -13}}, p.base, false);
  p.disc(13, -9, 1.8f * p.unit(), 0xE8F0F0);
  p.disc(17, -7, 1.5f * p.unit(), INK);
  p.rect(-2, 16, 14 * p.s, p.at_least(3, 2), 0x4A3322);
}

void draw_milk(const Pen& p) {
  constexpr uint32_t CAP_BLUE = 0x3A5E8A;
  p.polygon({{-9, 18}, {-9, -2}, {-5, -12}, {5, -12}, {9, -2}, {9, 18}}, p.base, true);
  p.panel(-6, -18, 12 * p.s, p.at_least(7, 4), CAP_BLUE);
  p.rect(-7, 4, 14 * p.s, 6 * p.s, CAP_BLUE);
}

void draw_token(const Pen& p) {
  const uint32_t emboss = shaded(p.base, 0.45f);
  p.outlined_disc(0, 0, 16, p.base);
  // The ring width is a fixed 1.5 px, unlike the other scaled widths, so it stays hairline at
  // every size.
  fill_ring(p.canvas, p.x(0), p.y(0), 12 * p.s, 1.5f, emboss);
  p.polygon({{-7, 4}, {-8, -5}, {-3, -1}, {0, -7}, {3, -1}, {8, -5}, {7, 4}}, emboss, false);
}

void draw_sausages(const Pen& p) {
  struct Link {
    PointF centre;
    float ink_a;
    float base_a;
    PointF highlight;
  };
  // Six links laid along an S; the widths follow the bend of the string.
  constexpr Link LINKS[] = {
      {{-16, -8}, 7.0f, 5.5f, {-18, -9.5f}},
      {{-6, -12}, 7.234998f, 5.734998f, {-8, -13.5f}},
      {{5, -8}, 7.2921543f, 5.7921543f, {3, -9.5f}},
      {{12, 1}, 7.128214f, 5.628214f, {10, -0.5f}},
      {{8, 11}, 6.867244f, 5.367244f, {6, 9.5f}},
      {{-3, 15}, 6.706741f, 5.206741f, {-5, 13.5f}},
  };
  const uint32_t shine = light(p.base);
  for (const Link& link : LINKS) {
    p.ellipse(link.centre.x, link.centre.y, link.ink_a, 5, INK);
    p.ellipse(link.centre.x, link.centre.y, link.base_a, 3.5f, p.base);
    p.disc(link.highlight.x, link.highlight.y, 1.5f * p.unit(), shine);
  }
}

void draw_umbrella(const Pen& p) {
  // The handle is a polyline: six points give five INK segments, and the last four bend into the
  // hook.
  constexpr PointF HANDLE[] = {{0, -12}, {0, 16}, {1, 19.5f}, {4, 21}, {7, 19.5f}, {8, 16}};
  for (size_t i = 0; i + 1 < std::size(HANDLE); ++i) {
    p.stroke(HANDLE[i].x, HANDLE[i].y, HANDLE[i + 1].x, HANDLE[i + 1].y, 3, INK);
  }
  // The canopy runs from the left end over the top to the right end and
  // repeats the right end; the repeat adds no visible edge.
  std::array<PointF, 14> canopy{};
  // Thirteen points from 180 degrees down to 0 in 15-degree steps. i = 0 gives (-22, -6), i = 6
  // gives the top at (0, -20), and i = 12 gives (22, -6).
  for (int i = 0; i < 13; ++i) {
    const float theta = float(180 - 15 * i) * 3.14159265f / 180.0f;
    canopy[i] = {p.x(22 * std::cos(theta)), p.y(-6 - 14 * std::sin(theta))};
  }
  canopy[13] = {p.x(22), p.y(-6)};
  fill_polygon_outlined(p.canvas, canopy, p.base);
  const uint32_t rib = light(p.base, 0.3f);
  // The three ribs run from the canopy's top point (0, -20) down to its lower edge at y -6.
  p.stroke(0, -20, -11, -6, 1, rib);
  p.stroke(0, -20, 0, -6, 1, rib);
  p.stroke(0, -20, 11, -6, 1, rib);
}

using ShapeFn = void (*)(const Pen&);
// A shape's number is its position in this list, 0 for the bird through 24 for the umbrella.
// KEYED_SHAPES and GENERIC_SHAPES refer to these positions, so reordering the list changes which
// picture every key gets.
constexpr std::array<ShapeFn, PROP_SHAPE_COUNT> SHAPES = {
    draw_bird,     draw_turnip, draw_fish,  draw_watch,    draw_hat,
    draw_cabbage,  draw_saw,    draw_sack,  draw_jar,      draw_case,
    draw_ball,     draw_bottle, draw_cards, draw_candle,   draw_bouquet,
    draw_teapot,   draw_mirror, draw_key,   draw_egg,      draw_music_box,
    draw_squirrel, draw_milk,   draw_token, draw_sausages, draw_umbrella};

struct KeyedShape {
  std::string_view key;
  uint8_t shape;
};
// The first matching entry wins. Both "dove" and "pigeon" give the bird. Shapes 7, 8 and 9 (sack,
// jar, case) have no key, so prop_shape returns them only through the fallback below.
constexpr KeyedShape KEYED_SHAPES[] = {
    {"dove", 0},   {"pigeon", 0},    {"turnip", 1},    {"herring", 2},   {"watch", 3},
    {"hat", 4},    {"cabbage", 5},   {"saw", 6},       {"ball", 10},     {"bottle", 11},
    {"cards", 12}, {"candle", 13},   {"flowers", 14},  {"teapot", 15},   {"mirror", 16},
    {"key", 17},   {"egg", 18},      {"musicbox", 19}, {"squirrel", 20}, {"milk", 21},
    {"token", 22}, {"sausages", 23}, {"umbrella", 24}};

// The fallback shapes for unknown keys: sack, jar, case, ball and bottle.
constexpr uint8_t GENERIC_SHAPES[] = {7, 8, 9, 10, 11};

char ascii_lower(char c) {
  return (c >= 'A' && c <= 'Z') ? char(c - 'A' + 'a') : c;
}

// Only the caller's key is lowered, so the match ignores case only because every table key is
// written in lower case. For example, "Teapot" matches "teapot".
bool same_key(std::string_view table_key, std::string_view key) {
  if (table_key.size() != key.size()) return false;
  for (size_t i = 0; i < key.size(); ++i) {
    if (table_key[i] != ascii_lower(key[i])) return false;
  }
  return true;
}

}  // namespace

uint8_t prop_shape(std::string_view key) {
  for (const KeyedShape& entry : KEYED_SHAPES) {
    if (same_key(entry.key, key)) return entry.shape;
  }
  // An unknown key is hashed (h = 31h + byte, wrapping as unsigned) and picks one of the five
  // fallback shapes, so a given key always gets the same shape. For example, "a" gives 7 x 31 + 97
  // = 314, and 314 % 5 = 4, which picks shape 11, the bottle. An empty key keeps h = 7 and picks
  // index 2, the case.
  uint32_t h = 7;
  for (char c : key) h = h * 31 + uint8_t(ascii_lower(c));
  return GENERIC_SHAPES[h % 5];
}

void draw_prop_shape(Canvas& canvas, uint8_t shape, uint32_t colour, float cx, float cy,
                     float size) {
  // An out-of-range shape number draws nothing.
  if (shape >= PROP_SHAPE_COUNT) return;
  const Pen pen{canvas, cx, cy, size / REFERENCE_SIZE, colour};
  SHAPES[shape](pen);
}

void draw_prop(Canvas& canvas, uint8_t prop, float cx, float cy, float size) {
  // An index past the prop list draws the case shape in KEYLESS_PROP_COLOUR instead of failing.
  if (prop >= PROP_COUNT) {
    draw_prop_shape(canvas, PROP_SHAPE_CASE, KEYLESS_PROP_COLOUR, cx, cy, size);
    return;
  }
  const PropRecord& record = prop_record(prop);
  draw_prop_shape(canvas, prop_shape(record.key), record.colour, cx, cy, size);
}

void draw_prop_art(Canvas& canvas, const PictureSet& pictures, uint8_t prop, float cx, float cy,
                   int32_t size) {
  // A prepared picture takes priority: it is blitted as a size x size square centred on (cx, cy),
  // with the top-left corner truncated. For example, size 44 at cx 100 puts the left edge at 78.
  // Without a picture, the vector shape is drawn at the same size.
  if (prop < PROP_COUNT && pictures.prop_pictures[prop].has_value()) {
    const float half = float(size) / 2.0f;
    blit_scaled(canvas, *pictures.prop_pictures[prop], trunc_i32(cx - half), trunc_i32(cy - half),
                size, size);
    return;
  }
  draw_prop(canvas, prop, cx, cy, float(size));
}
