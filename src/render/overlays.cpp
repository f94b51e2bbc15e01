// The guidance hint, the prop in hand and the night card.
#include "render/overlays.h"

#include <algorithm>
#include <string_view>

#include "render/cellar/cellar_shared.h"
#include "render/icons.h"
#include "render/palette.h"
#include "render/render_state.h"
#include "render/sheet_print.h"
#include "render/widgets.h"
#include "sim/content.h"
#include "sim/show.h"
#include "ui/gesture_state.h"

namespace {

constexpr float HINT_ALPHA = 0.8f;
constexpr uint64_t NAME_SHOWN_MS = 1800;
constexpr float HELD_OFFSET = 6.0f;  // the prop rides below and right of the pointer
constexpr int32_t HELD_SIZE = 40;

struct StationHint {
  std::string_view label;
  int32_t x;
  int32_t y;
};
// By Station; each gesture's label sits over its machine.
constexpr StationHint STATION_HINTS[STATION_COUNT] = {
    {"Hold, haul down", 343, 268}, {"Hold, drag right", 450, 268}, {"Hold, drag right", 680, 268},
    {"Hold and pump", 570, 268},   {"Hold and shake", 792, 268},   {"Hold, push right", 626, 478}};
constexpr std::string_view TAKE_HINT = "Click to take it";

void draw_hint_box(const RenderState& state, Canvas& canvas, std::string_view label,
                   int32_t anchor_x, int32_t anchor_y) {
  const int32_t w = measure_text(state.fonts, Face::Text, label);
  const int32_t box_w = w + 12;
  const int32_t box_h = line_height(state.fonts, Face::Text) + 6;
  // The box is clamped so that it starts no further left than 2 and no further right than 946
  // minus the text width, or 2 if that is smaller. For example, a 100-pixel label anchored at 343
  // gives a 112-wide box whose centred left edge is 287, which lies within 2..846 and is kept.
  const int32_t left = std::clamp(anchor_x - box_w / 2, 2, std::max(2, 946 - w));
  blend_rect(canvas, left, anchor_y, box_w, box_h, NIGHT, HINT_ALPHA);
  draw_text(canvas, state.fonts, Face::Text, label, left + 6, anchor_y + 3, HINT_TEXT);
}

// The night card's title is the night's title after its "Night n: " prefix.
std::string_view card_title(std::string_view night_title) {
  const size_t colon = night_title.find(": ");
  // Only the first ": " splits the title, so "Night 2: A: B" gives "A: B". A title without one is
  // shown whole.
  return colon == std::string_view::npos ? night_title : night_title.substr(colon + 2);
}

// The night's subtitle under the title; a night past the table has none.
const TextLines& intro_lines(WrappedText& kept, const FontSet& fonts, uint8_t show_night) {
  static const TextLines none;
  // A night of 0 is treated as night 1. Past the table, the static empty lines are returned, and
  // `kept` is left as it was.
  const uint8_t night = std::max<uint8_t>(show_night, 1);
  if (night > NIGHT_COUNT) return none;
  return keep_wrapped(kept, fonts, Face::Text, night_record(night - 1).subtitle, 510).lines;
}

// The card's texts, wrapped (and kept) for this show.
struct NightCardLayout {
  const TextLines& title;
  const TextLines& intro;
  Rect paper;
};

NightCardLayout night_card_layout(RenderState& state, const Show& show) {
  NightCardText& card = state.sheets.night_card;
  const TextLines& title =
      keep_wrapped(card.title, state.fonts, Face::Bill, card_title(show.night_title), 520).lines;
  const TextLines& intro = intro_lines(card.intro, state.fonts, show.night);
  const int32_t lb = line_height(state.fonts, Face::Bill);
  const int32_t lt = line_height(state.fonts, Face::Text);
  // The height of the text block is the title lines in Bill, a gap of one Text line plus 32, and
  // the intro lines in Text. With Bill 30, Text 18, one title line and two intro lines, that is 30
  // + 50 + 36 = 116, so c = (214 - 116) / 2 = 49.
  const int32_t a = int32_t(title.size()) * lb + (lt + 32) + int32_t(intro.size()) * lt;
  int32_t c = (214 - a) / 2;
  if (c < 5) c = 4;
  // The returned lines are references into state.sheets.night_card. They hold only until that text
  // is next rewrapped.
  return {title, intro, {200, c, 560, a + 22}};
}

void draw_night_card_sheet(RenderState& state, Canvas& canvas, const Show& show) {
  // This lays the card out again with the same kept texts. Nothing is rewrapped unless the show's
  // title or night changed in between, so the paper matches night_card_rect.
  const NightCardLayout card = night_card_layout(state, show);
  const int32_t c = card.paper.y;
  const int32_t lt = line_height(state.fonts, Face::Text);
  draw_framed_paper(canvas, card.paper);
  // "Night {} of {}", built without the heap.
  ShortText heading;
  append(heading, "Night ");
  append_number(heading, show.night);
  append(heading, " of ");
  append_number(heading, show.nights_in_week);
  print_centred(canvas, state.fonts, Face::Text, view(heading), 480, c + 20, FRAME_RED);
  // The title starts one Text line below the heading, and the intro follows 6 pixels below the
  // title's last line.
  const int32_t title_end = print_centred_lines(&canvas, state.fonts, Face::Bill, card.title, 480,
                                                c + 26 + lt, HEADLINE_RED);
  print_centred_lines(&canvas, state.fonts, Face::Text, card.intro, 480, title_end + 6, BODY_BROWN);
}

}  // namespace

void draw_guidance_hint(const RenderState& state, Canvas& canvas, const Show& show) {
  const StepView* step = first_pending_step(show);
  if (!step || !step->show_prop) return;
  const std::array<bool, HINT_KIND_COUNT>& learned = state.memory.hint_learned;

  // When no prop is needed, or the prop is already held, the hint is the station's gesture.
  // Otherwise it is the take hint over the shelf. Each kind stays silent once it has been learned.
  if (!step->needs_prop || in_hand(show, step->prop)) {
    if (step->station >= STATION_COUNT) return;
    const HintKind kind = hint_kind_of_station(Station(step->station));
    if (learned[size_t(kind)]) return;
    const StationHint& hint = STATION_HINTS[step->station];
    draw_hint_box(state, canvas, hint.label, hint.x, hint.y);
    return;
  }
  if (learned[size_t(HintKind::Take)]) return;
  const auto slot = std::find(show.shelf.begin(), show.shelf.end(), step->prop);
  if (slot == show.shelf.end()) return;
  const int32_t s = int32_t(slot - show.shelf.begin());
  // The shelf has four slots to a row, so slot 5 anchors at 43 + 72 = 115 and 274 + 88 = 362.
  draw_hint_box(state, canvas, TAKE_HINT, 43 + 72 * (s % 4), 274 + 88 * (s / 4));
}

void draw_prop_in_hand(const RenderState& state, Canvas& canvas, const Show& show,
                       const GestureState& gesture) {
  // A negative pointer x means there is no pointer to carry the prop.
  if (!show.holding || gesture.pointer_x < 0.0f) return;
  const float px = gesture.pointer_x;
  const float py = gesture.pointer_y;
  const uint8_t prop = show.held_prop;
  draw_prop_art(canvas, state.pictures, prop, px + HELD_OFFSET, py + HELD_OFFSET, HELD_SIZE);
  const uint64_t now = state.memory.now_ms;
  const uint64_t picked = state.memory.picked_at;
  // Checking picked <= now first keeps the unsigned subtraction from wrapping. The prop check
  // keeps prop_record within its table. The name shows for the first 1800 ms after picking up.
  if (prop < PROP_COUNT && picked <= now && now - picked < NAME_SHOWN_MS) {
    draw_tooltip(state, canvas, prop_record(prop).name, trunc_i32(px) + 6, trunc_i32(py) - 18);
  }
}

Rect night_card_rect(RenderState& state, const Show& show) {
  // This may wrap and keep the card's texts as a side effect, which is why it takes a mutable
  // state.
  return night_card_layout(state, show).paper;
}

void draw_night_card(RenderState& state, Canvas& canvas, const Show& show) {
  LayerKey key;
  // The subtitle is looked up from the night, so the night number in the key also covers it. The
  // fonts are keyed because the drawing measures and prints with them.
  key.add_fonts(state.fonts).add(show.night).add(show.nights_in_week).add_text(show.night_title);
  draw_kept(state.kept, KeptLayerId::NightCard, canvas, key,
            [&](Canvas& c) { draw_night_card_sheet(state, c, show); });
}
