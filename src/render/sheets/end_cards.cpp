// The night-end card with its tally and rumour, and the ending sheet.
#include "render/sheets/end_cards.h"

#include <array>
#include <cmath>
#include <string_view>

#include "render/palette.h"
#include "render/render_state.h"
#include "render/sheet_print.h"
#include "render/sheets/ending_scenes.h"
#include "sim/content.h"
#include "sim/show.h"
#include "ui/hotspots.h"

namespace {

// Also used for the digit 0 in a grade column, so empty grades print faded.
constexpr uint32_t GREY_COUNT = 0x94856D;  // a grade nobody earned tonight
constexpr float NIGHT_END_DARKENING = 0.45f;

// The card: paper from (250, 30), 460 x 330; its words centred on x 480.
constexpr int32_t CENTRE_X = 480;
constexpr int32_t HEADING_TOP = 54;
constexpr int32_t HEADING_WIDTH = 420;
constexpr int32_t RUMOUR_WIDTH = 388;
constexpr int32_t FIRST_COLUMN_X = 324;  // grade column k is centred on 324 + 77k
constexpr int32_t COLUMN_STEP = 77;
constexpr int32_t ROW_LEFT = 286;  // labels start here, values end at ROW_RIGHT
constexpr int32_t ROW_RIGHT = 674;

// The sheet: 600 wide from x 180, its foot at 470 just above its button.
constexpr int32_t SHEET_LEFT = 180;
constexpr int32_t SHEET_WIDTH = 600;
constexpr int32_t SHEET_FOOT = 470;
constexpr int32_t HEADLINE_WIDTH = 560;
constexpr int32_t BODY_WIDTH = 550;

// ---- Night-end card ---------------------------------------------------------

void refresh_night_end(NightEndText& text, const FontSet& fonts, const NightTally& tally) {
  ShortText heading;
  append(heading, "The end of night ");
  append_number(heading, tally.night_number);
  keep_wrapped(text.heading, fonts, Face::Bill, view(heading), HEADING_WIDTH);
  keep_wrapped(text.rumour, fonts, Face::Text, rumour_for(tally), RUMOUR_WIDTH);
}

// The value is negated in unsigned arithmetic, which stays defined even for the most negative
// int64_t. For example, -5 prints "-" and then 5.
void append_signed(ShortText& text, int64_t value) {
  if (value < 0) append(text, "-");
  append_number(text, value < 0 ? 0 - uint64_t(value) : uint64_t(value));
}

// "{} of 100 ({})": the meter to the nearest whole number, halves to even,
// and tonight's change as +N, -N or 0.
ShortText meter_value(float meter, int16_t change) {
  ShortText text;
  // For example, a meter of 62.5 with a change of -3 prints "62 of 100 (-3)", a change of 4 prints
  // "(+4)", and no change prints "(0)".
  append_signed(text, trunc_i32(std::nearbyint(meter)));
  append(text, " of 100 (");
  if (change > 0) append(text, "+");
  append_signed(text, change);
  append(text, ")");
  return text;
}

ShortText takings_value(uint64_t tonight, uint64_t week) {
  ShortText text;
  append_number(text, tonight);
  append(text, " tonight, ");
  append_number(text, week);
  append(text, " this week");
  return text;
}

// A one-pixel rule across the rows at y.
void draw_rule(Canvas& canvas, int32_t y) {
  // The width is inclusive of both ends: 674 - 286 + 1 = 389 pixels.
  fill_rect(canvas, ROW_LEFT, y, ROW_RIGHT - ROW_LEFT + 1, 1, PAPER_RULE);
}

// A label at the left of the rows and its value ending at their right.
void draw_row(Canvas& canvas, const FontSet& fonts, int32_t y, std::string_view label,
              std::string_view value) {
  draw_text(canvas, fonts, Face::Text, label, ROW_LEFT, y, BODY_BROWN);
  // The value's left edge is ROW_RIGHT minus its measured width, so every value ends at x 674.
  draw_text(canvas, fonts, Face::Text, value, ROW_RIGHT - measure_text(fonts, Face::Text, value), y,
            BODY_BROWN);
}

// The five grade counts over their names, from y0 (the heading's foot).
void draw_grade_columns(Canvas& canvas, const FontSet& fonts, const NightTally& tally, int32_t y0) {
  const int32_t lb = line_height(fonts, Face::Bill);
  for (size_t k = 0; k < GRADE_COUNT; ++k) {
    // Column k is centred on 324 + 77k: 324, 401, 478, 555 and 632 for the five grades.
    const int32_t x = FIRST_COLUMN_X + COLUMN_STEP * int32_t(k);
    const uint8_t count = tally.grade_counts[k];
    ShortText digits;
    append_number(digits, count);
    print_centred(canvas, fonts, Face::Bill, view(digits), x, y0 + 8,
                  count != 0 ? FRAME_RED : GREY_COUNT);
    print_centred(canvas, fonts, Face::Text, GRADE_COLUMN_NAMES[k], x, y0 + lb + 8, BODY_BROWN);
  }
}

// The card's words from wrapped lines kept by the caller; with a null canvas
// the same layout is only measured. Returns the y below the rumour.
int32_t card_words(const FontSet& fonts, Canvas* canvas, const NightEndText& text,
                   const NightTally& tally, float standing, float legend, uint64_t tonight,
                   uint64_t week) {
  const int32_t lb = line_height(fonts, Face::Bill);
  const int32_t lt = line_height(fonts, Face::Text);
  const int32_t row = lt + 8;
  const int32_t y0 = print_centred_lines(canvas, fonts, Face::Bill, text.heading.lines, CENTRE_X,
                                         HEADING_TOP, HEADLINE_RED);
  // The layout is measured from here. Each row is lt + 8 high: Sabotages starts at l + 18,
  // Standing one row lower, then Legend and Takings. rows_end lies one row below the start of
  // Takings. For example, with y0 100, lb 30 and lt 20: l = 150, row = 28, rows_end = 150 + 112 +
  // 18 = 280, and the rumour starts at 288.
  const int32_t l = y0 + lb + lt;  // the Sabotages row's rule
  const int32_t rows_end = l + 4 * row + 18;
  // When measuring, the fixed-height rows are skipped; only the heading and rumour lines advance
  // y.
  if (canvas != nullptr) {
    draw_grade_columns(*canvas, fonts, tally, y0);
    draw_rule(*canvas, l + 14);
    ShortText sabotages;
    append_number(sabotages, tally.sabotage_count);
    draw_row(*canvas, fonts, l + 18, SABOTAGES_LABEL, view(sabotages));
    const int32_t standing_y = l + row + 18;
    draw_rule(*canvas, standing_y - 4);
    draw_row(*canvas, fonts, standing_y, STANDING_LABEL,
             view(meter_value(standing, tally.standing_change)));
    draw_rule(*canvas, standing_y + row - 4);
    draw_row(*canvas, fonts, standing_y + row, LEGEND_LABEL,
             view(meter_value(legend, tally.legend_change)));
    draw_rule(*canvas, standing_y + 2 * row - 4);
    draw_row(*canvas, fonts, standing_y + 2 * row, TAKINGS_LABEL,
             view(takings_value(tonight, week)));
    // A short red rule at x 440 to 520, centred on the card, separates the rows from the rumour.
    fill_rect(*canvas, 440, rows_end + 2, 81, 1, FRAME_RED);  // a short red rule, 440..520
  }
  return print_centred_lines(canvas, fonts, Face::Text, text.rumour.lines, CENTRE_X, rows_end + 8,
                             BODY_BROWN);
}

// ---- Ending sheet -----------------------------------------------------------

void refresh_ending(EndingText& text, const FontSet& fonts, Ending ending) {
  const EndingRecord& record = ending_record(ending);
  keep_wrapped(text.headline, fonts, Face::Bill, record.lines[0], HEADLINE_WIDTH);
  keep_wrapped(text.body[0], fonts, Face::Text, record.lines[1], BODY_WIDTH);
  keep_wrapped(text.body[1], fonts, Face::Text, record.lines[2], BODY_WIDTH);
}

// The sheet grows upward from a fixed foot at 470. For example, 1 headline line at lb 30 plus 4
// body lines at lt 20 gives h = 30 + 26 + 80 + 48 = 184, so the top is at 286. The final lt + 28
// leaves room for the takings footer.
Rect sheet_rect(const FontSet& fonts, const EndingText& text) {
  const int32_t lb = line_height(fonts, Face::Bill);
  const int32_t lt = line_height(fonts, Face::Text);
  const int32_t body_lines = int32_t(text.body[0].lines.size() + text.body[1].lines.size());
  const int32_t h = int32_t(text.headline.lines.size()) * lb + 26 + body_lines * lt + (lt + 28);
  return {SHEET_LEFT, SHEET_FOOT - h, SHEET_WIDTH, h};
}

void draw_sheet(const FontSet& fonts, Canvas& canvas, const EndingText& text, uint64_t takings) {
  const Rect r = sheet_rect(fonts, text);
  draw_framed_paper(canvas, r);
  // The headline starts 22 below the sheet's top. The first body block follows 4 pixels after it,
  // and the second body block follows directly, with no gap.
  int32_t y = print_centred_lines(&canvas, fonts, Face::Bill, text.headline.lines, CENTRE_X,
                                  r.y + 22, HEADLINE_RED);
  y = print_centred_lines(&canvas, fonts, Face::Text, text.body[0].lines, CENTRE_X, y + 4,
                          BODY_BROWN);
  print_centred_lines(&canvas, fonts, Face::Text, text.body[1].lines, CENTRE_X, y, BODY_BROWN);
  ShortText footer;
  append(footer, "Takings for the week: ");
  append_number(footer, takings);
  // The footer is placed from the sheet's bottom edge, one text line plus 16 above it, not after
  // the body, so it stays at the foot however the body wraps.
  print_centred(canvas, fonts, Face::Text, view(footer), CENTRE_X,
                r.y + r.h - line_height(fonts, Face::Text) - 16, FRAME_RED);
}

}  // namespace

void draw_night_end(RenderState& state, Canvas& canvas, const Show& show,
                    const GestureState& gesture) {
  const Rect darkened{0, 0, int32_t(CANVAS_WIDTH), int32_t(CANVAS_HEIGHT)};
  // With kept layers enabled, the darkening is passed to darken_around together with the card's
  // rectangle. Otherwise INK is blended over the whole canvas at 45% every frame.
  if (state.kept.enabled) {
    darken_around(state.kept, canvas, darkened, NIGHT_END_CARD, NIGHT_END_DARKENING);
  } else {
    blend_rect(canvas, darkened.x, darkened.y, darkened.w, darkened.h, INK, NIGHT_END_DARKENING);
  }

  const NightTally tally = night_tally(show);
  refresh_night_end(state.sheets.night_end, state.fonts, tally);
  // A window opened after a rehearsal never saw the night begin: no negative takings.
  const uint64_t start = state.memory.night_start_takings;
  const uint64_t tonight = show.takings > start ? show.takings - start : 0;
  LayerKey card;
  // The card's key lists every tally field plus standing, legend and both takings, so the card is
  // redrawn only when one of them changes.
  card.add_fonts(state.fonts).add(tally.night_number).add(tally.sabotage_count);
  for (const uint8_t count : tally.grade_counts) card.add(count);
  for (const bool kind : tally.sabotage_kinds) card.add(kind);
  card.add(tally.standing_change).add(tally.legend_change).add(show.standing).add(show.legend);
  card.add(tonight).add(show.takings);
  draw_kept(state.kept, KeptLayerId::NightEndCard, canvas, card, [&](Canvas& c) {
    draw_framed_paper(c, NIGHT_END_CARD);
    card_words(state.fonts, &c, state.sheets.night_end, tally, show.standing, show.legend,
               tonight, show.takings);
  });
  const Rect next = rect_of(NIGHT_END_NEXT_BUTTON);
  // On the last night of the week, or past it, the button leads to the week's end instead of the
  // next night.
  const bool last_night = show.night >= show.nights_in_week;
  draw_kept(state.kept, KeptLayerId::NightEndButton, canvas,
            LayerKey().add_fonts(state.fonts).add(last_night).add(pointer_inside(gesture, next)),
            [&](Canvas& c) {
              draw_button(state, c, gesture, next, last_night ? "The week's end" : "Next night");
            });
}

void draw_ending(RenderState& state, Canvas& canvas, const Show& show,
                 const GestureState& gesture) {
  // Without an ending, nothing is drawn, not even the scene behind the sheet.
  if (!show.ending.has_value()) return;
  // The scene gets the current time and is drawn every frame, outside any kept layer. The sheet
  // and button are laid over it afterwards.
  draw_ending_scene(canvas, state.fonts, *show.ending, state.memory.now_ms);
  refresh_ending(state.sheets.ending, state.fonts, *show.ending);
  draw_kept(state.kept, KeptLayerId::EndingSheet, canvas,
            LayerKey().add_fonts(state.fonts).add(*show.ending).add(show.takings),
            [&](Canvas& c) { draw_sheet(state.fonts, c, state.sheets.ending, show.takings); });
  const Rect back = rect_of(ENDING_BUTTON);
  draw_kept(state.kept, KeptLayerId::EndingButton, canvas,
            LayerKey().add_fonts(state.fonts).add(pointer_inside(gesture, back)),
            [&](Canvas& c) { draw_button(state, c, gesture, back, "Back to the bill"); });
}

int32_t night_end_card(const FontSet& fonts, Canvas* canvas, const NightTally& tally,
                       float standing, float legend, uint64_t takings_tonight,
                       uint64_t takings_week) {
  // A fresh NightEndText is wrapped on each call, so this entry point needs no RenderState. With a
  // null canvas it returns only the card's measured height.
  NightEndText text;
  refresh_night_end(text, fonts, tally);
  return card_words(fonts, canvas, text, tally, standing, legend, takings_tonight, takings_week);
}

Rect ending_sheet_rect(RenderState& state, const Show& show) {
  // With no ending, this returns an empty Rect, and the kept ending texts are left as they were.
  if (!show.ending.has_value()) return {};
  refresh_ending(state.sheets.ending, state.fonts, *show.ending);
  return sheet_rect(state.fonts, state.sheets.ending);
}

// The same rectangle as above, but wrapped into a temporary EndingText, so the RenderState's kept
// lines are not touched.
Rect ending_sheet_rect(const FontSet& fonts, Ending ending) {
  EndingText text;
  refresh_ending(text, fonts, ending);
  return sheet_rect(fonts, text);
}
