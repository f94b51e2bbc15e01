// The framed button and the tooltip box.
#include "render/widgets.h"

#include <algorithm>

#include "render/palette.h"
#include "render/render_state.h"
#include "render/sheet_print.h"
#include "ui/gesture_state.h"

// The test is half-open and done in floats, so a pointer exactly on the right or bottom edge is
// outside. With x 10 and w 20, px 29.5 is inside and px 30 is not, so two buttons that share an
// edge never both claim it.
bool pointer_inside(const GestureState& gesture, Rect rect) {
  const float px = gesture.pointer_x;
  const float py = gesture.pointer_y;
  return px >= float(rect.x) && px < float(rect.x + rect.w) && py >= float(rect.y) &&
         py < float(rect.y + rect.h);
}

void draw_framed_paper(Canvas& canvas, Rect r) {
  draw_panel(canvas, r.x, r.y, r.w, r.h, PAPER);
  outline_rect(canvas, r.x + 8, r.y + 8, r.w - 16, r.h - 16, 2, FRAME_RED);
  outline_rect(canvas, r.x + 12, r.y + 12, r.w - 24, r.h - 24, 1, FRAME_RED);
}

void darken_around(KeptLayers& kept, Canvas& canvas, Rect area, Rect sheet, float alpha) {
  LayerKey key;
  // The key takes area, then sheet, then alpha, in a fixed order. Any change to one of them gives
  // a new key, so the kept layer is painted again.
  for (const Rect& r : {area, sheet}) key.add(r.x).add(r.y).add(r.w).add(r.h);
  key.add(alpha);
  draw_keyed(kept, KeptLayerId::SheetDarkening, canvas, key, [&](Canvas& c) {
    const int32_t right = sheet.x + sheet.w;
    const int32_t area_right = area.x + area.w;
    const int32_t sheet_bottom = sheet.y + sheet.h;
    // These are four strips that do not overlap: a full-width band above the sheet, one each side
    // at the sheet's height, and a full-width band below. Each darkened pixel is blended once.
    // With area 0,0,960,540 and sheet 280,100,400,300: the top is 960x100, the left 280x300, the
    // right starts at x 680 and is 280 wide, and the bottom starts at y 400 and is 140 high.
    blend_rect(c, area.x, area.y, area.w, sheet.y - area.y, INK, alpha);
    blend_rect(c, area.x, sheet.y, sheet.x - area.x, sheet.h, INK, alpha);
    blend_rect(c, right, sheet.y, area_right - right, sheet.h, INK, alpha);
    blend_rect(c, area.x, sheet_bottom, area.w, area.y + area.h - sheet_bottom, INK, alpha);
  });
}

void draw_button(const RenderState& state, Canvas& canvas, const GestureState& gesture, Rect rect,
                 std::string_view label) {
  const uint32_t fill = pointer_inside(gesture, rect) ? HOVER_PAPER : PAPER;
  draw_panel(canvas, rect.x, rect.y, rect.w, rect.h, fill);
  outline_rect(canvas, rect.x + 4, rect.y + 4, rect.w - 8, rect.h - 8, 1, FRAME_RED);
  // The label sits at the button's middle less half a line. With y 100, h 40 and line height 16,
  // it is drawn at y 112.
  const int32_t label_y = rect.y + rect.h / 2 - line_height(state.fonts, Face::Text) / 2;
  print_centred(canvas, state.fonts, Face::Text, label, rect.x + rect.w / 2, label_y, BODY_BROWN);
}

void draw_tooltip(const RenderState& state, Canvas& canvas, std::string_view text, int32_t anchor_x,
                  int32_t anchor_y) {
  // The box is the text width plus 14, with the text 7 pixels in. Its left edge is centred on
  // anchor_x, then clamped to between 2 and 944 - w. For w 100 at anchor 940, 883 becomes 844.
  const int32_t w = measure_text(state.fonts, Face::Text, text);
  const int32_t box_w = w + 14;
  const int32_t box_h = line_height(state.fonts, Face::Text) + 8;
  // A text wider than the canvas is a content fault; the clamp then keeps the left edge.
  const int32_t left = std::clamp(anchor_x - box_w / 2, 2, std::max(2, 944 - w));
  int32_t top = anchor_y - box_h;
  // Near the top the box moves down to y 2 rather than leaving the canvas. With anchor_y 20 and
  // box_h 24, top would be -4 and becomes 2, so the box may then cover the anchor.
  if (top < 3) top = 2;
  draw_panel(canvas, left, top, box_w, box_h, TOOLTIP_PAPER);
  draw_text(canvas, state.fonts, Face::Text, text, left + 7, top + 4, BODY_BROWN);
}
