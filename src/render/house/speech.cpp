// What the house sees and says: the prop that surfaced at the wrong moment,
// flying up with a caption, and the crowd's caption bubbles over the boxes.
#include <algorithm>
#include <cmath>

#include "render/event_memory.h"
#include "render/house/house_parts.h"
#include "render/house/house_view.h"
#include "render/icons.h"
#include "render/palette.h"
#include "render/render_state.h"
#include "sim/show.h"

namespace {

// Caption bubbles.
constexpr int32_t BUBBLE_WRAP = 144;
constexpr int32_t BUBBLE_PADDING = 16;  // added to the widest line
constexpr int32_t BUBBLE_TEXT_X = 10;
constexpr int32_t BUBBLE_TEXT_Y = 4;
constexpr int32_t BUBBLE_MIN_Y = 8;
constexpr float BUBBLE_RISE = 22.0f;
constexpr int32_t TAIL_HALF_WIDTH = 5;
constexpr int32_t TAIL_INSET = 8;  // the tail keeps this far from the bubble's sides
// The box sides a bubble keeps within, and where bubbles and their tails end by tier.
constexpr int32_t LEFT_LO = 8, LEFT_HI = 168;
constexpr int32_t RIGHT_LO = 792, RIGHT_HI = 952;
constexpr int32_t UPPER_BASE = 56, LOWER_BASE = 160;
constexpr int32_t UPPER_TAIL_Y = 67, LOWER_TAIL_Y = 171;
constexpr uint32_t STRIPE_COLOURS[] = {0x7A7062, 0x29466B, 0xB07A12, 0x56702A, 0x6E1612};

// The surfacing prop's flight and caption.
constexpr uint64_t FLIGHT_SHOWN_MS = 3200;
constexpr float ARC_MS = 500.0f;
constexpr float ARC_BASE_Y = 198.0f;
constexpr float ARC_LIFT = 300.0f;  // an arc 75 pixels high
constexpr int32_t FLIGHT_PROP_SIZE = 40;
constexpr uint32_t PUFF = 0xCFC8BC;
constexpr int32_t SURFACING_WRAP = 180;
constexpr int32_t SURFACING_PADDING = 20;
constexpr int32_t SURFACING_LEFT_X = 176;
constexpr int32_t SURFACING_RIGHT_END = 784;
constexpr int32_t SURFACING_Y = 92;
constexpr float MAGICIAN_BAND = 40.0f;  // half the width the caption keeps clear of him

// The wrapped lines of caption number `index`, taken from whichever slot holds
// its text (slots before `index` are already spoken for) or wrapped afresh.
const WrappedText& wrapped_caption(SpeechText& speech, const FontSet& fonts, size_t index,
                                   const char* text) {
  auto& slots = speech.bubbles;
  const size_t i = std::min(index, slots.size() - 1);
  for (size_t j = i + 1; slots[i].text != text && j < slots.size(); ++j) {
    if (slots[j].text == text) std::swap(slots[i], slots[j]);
  }
  return keep_wrapped(slots[i], fonts, Face::Text, text, BUBBLE_WRAP);
}

// The box of a bubble over `seat` for its wrapped text, risen `rise` pixels.
BubbleBox place_caption_bubble(uint8_t seat, const WrappedText& wrapped, int32_t line_height,
                               int32_t rise) {
  const bool left = seat < 6;
  const int32_t lo = left ? LEFT_LO : RIGHT_LO;
  const int32_t hi = left ? LEFT_HI : RIGHT_HI;
  const uint32_t lines = uint32_t(wrapped.lines.size());
  const int32_t text_height = int32_t(lines) * line_height;
  BubbleBox box;
  box.lines = lines;
  box.widest = wrapped.widest;
  box.rect.w = wrapped.widest + BUBBLE_PADDING;
  box.rect.h = text_height + 8;
  box.rect.x = std::clamp(seat_x(seat) - box.rect.w / 2, lo, std::max(lo, hi - box.rect.w));
  const int32_t base = seat_upper_tier(seat) ? UPPER_BASE : LOWER_BASE;
  box.rect.y = std::max(base - rise - text_height, BUBBLE_MIN_Y);
  return box;
}

void draw_caption_bubble(Canvas& canvas, const FontSet& fonts, const CaptionBubble& caption,
                         const WrappedText& wrapped, uint64_t age) {
  const float fade = 1.0f - float(age) / float(CAPTION_LIFE_MS);
  const int32_t rise = trunc_i32(BUBBLE_RISE * (1.0f - fade * fade));
  const int32_t lh = line_height(fonts, Face::Text);
  const int32_t lines = int32_t(wrapped.lines.size());
  const BubbleBox box = place_caption_bubble(caption.seat, wrapped, lh, rise);
  const Rect r = box.rect;
  const int32_t text_bottom = r.y + lines * lh;

  const int32_t tx =
      std::max(r.x + TAIL_INSET, std::min(seat_x(caption.seat), r.x + r.w - TAIL_INSET));
  const float tail_y = float(seat_upper_tier(caption.seat) ? UPPER_TAIL_Y : LOWER_TAIL_Y);
  const PointF tail[] = {{float(tx - TAIL_HALF_WIDTH), float(text_bottom + 7)},
                         {float(tx + TAIL_HALF_WIDTH), float(text_bottom + 7)},
                         {float(tx), tail_y}};
  fill_polygon_outlined(canvas, tail, TOOLTIP_PAPER);

  draw_panel(canvas, r.x, r.y, r.w, r.h, TOOLTIP_PAPER);
  const size_t kind = std::min<size_t>(size_t(caption.reaction), size_t(Reaction::Applause));
  fill_rect(canvas, r.x + 1, r.y + 1, 4, lines * lh + 6, STRIPE_COLOURS[kind]);
  for (int32_t i = 0; i < lines; ++i) {
    draw_text(canvas, fonts, Face::Text, wrapped.lines[size_t(i)], r.x + BUBBLE_TEXT_X,
              r.y + BUBBLE_TEXT_Y + i * lh, BODY_BROWN);
  }
}

bool clear_of_band(const Rect& box, float mx) {
  return float(box.x) > mx + MAGICIAN_BAND || float(box.x + box.w) < mx - MAGICIAN_BAND;
}

void draw_flying_prop(Canvas& canvas, const PictureSet& pictures, const Surfacing& s, float x,
                      float y, float p) {
  if (!s.carried) {
    // Bare-handed: a puff that spreads on an ellipse as it rises.
    const float radius = 7.0f * (1.0f - 0.5f * p);
    for (int32_t k = 0; k < 6; ++k) {
      const float angle = 1.05f * float(k);
      fill_disc(canvas, x + p * 12.0f * std::cos(angle), y - 10.0f + p * 8.0f * std::sin(angle),
                radius, PUFF);
    }
    return;
  }
  draw_prop_art(canvas, pictures, s.prop, x, y, FLIGHT_PROP_SIZE);
}

}  // namespace

BubbleBox caption_bubble_box(const FontSet& fonts, std::string_view text, uint8_t seat,
                             int32_t rise) {
  WrappedText wrapped;
  return place_caption_bubble(seat, keep_wrapped(wrapped, fonts, Face::Text, text, BUBBLE_WRAP),
                              line_height(fonts, Face::Text), rise);
}

void draw_caption_bubbles(Canvas& canvas, RenderState& state) {
  const EventMemory& memory = state.memory;
  const uint64_t now = memory.now_ms;
  for (size_t i = 0; i < memory.captions.size(); ++i) {
    const CaptionBubble& caption = memory.captions[i];
    if (caption.created_at > now || now - caption.created_at >= CAPTION_LIFE_MS) continue;
    const WrappedText& wrapped = wrapped_caption(state.speech, state.fonts, i, caption.text);
    draw_caption_bubble(canvas, state.fonts, caption, wrapped, now - caption.created_at);
  }
}

Rect surfacing_caption_box(int32_t widest, int32_t lines, int32_t line_height, bool right) {
  const int32_t w = widest + SURFACING_PADDING;
  return {right ? SURFACING_RIGHT_END - w : SURFACING_LEFT_X, SURFACING_Y, w,
          lines * line_height + 12};
}

void draw_prop_flight(Canvas& canvas, RenderState& state, const Show& show) {
  EventMemory& memory = state.memory;
  const uint64_t now = memory.now_ms;
  if (!memory.surfacing.has_value()) return;
  Surfacing& s = *memory.surfacing;
  if (s.at > now || now - s.at > FLIGHT_SHOWN_MS) return;

  const float p = std::min(float(now - s.at) / ARC_MS, 1.0f);
  const float x = s.from_x + (s.to_x - s.from_x) * p;
  const float y = ARC_BASE_Y - ARC_LIFT * p * (1.0f - p);
  draw_flying_prop(canvas, state.pictures, s, x, y, p);

  if (s.text[0] == '\0') return;
  const WrappedText& wrapped =
      keep_wrapped(state.speech.surfacing, state.fonts, Face::Text, s.text, SURFACING_WRAP);
  const int32_t lh = line_height(state.fonts, Face::Text);
  const int32_t lines = int32_t(wrapped.lines.size());
  Rect box = surfacing_caption_box(wrapped.widest, lines, lh, s.caption_right);

  // Keep the caption clear of the magician: it moves to the other side once,
  // when that side is clear, and stays there for the rest of the flight.
  if (!s.caption_moved) {
    const float mx = magician_stage_x(memory, show.stage_mood, now);
    const Rect other = surfacing_caption_box(wrapped.widest, lines, lh, !s.caption_right);
    if (!clear_of_band(box, mx) && clear_of_band(other, mx)) {
      s.caption_right = !s.caption_right;
      s.caption_moved = true;
      box = other;
    }
  }

  draw_panel(canvas, box.x, box.y, box.w, box.h, TOOLTIP_PAPER);
  for (int32_t i = 0; i < lines; ++i) {
    draw_text(canvas, state.fonts, Face::Text, wrapped.lines[size_t(i)], box.x + 10,
              box.y + 6 + i * lh, BODY_BROWN);
  }
}
