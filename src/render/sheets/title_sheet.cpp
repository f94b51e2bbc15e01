// The title sheet: the playbill's words, the menu with its hover band, the
// status line and the event credit along the bottom.
#include "render/sheets/title_sheet.h"

#include <array>

#include "render/palette.h"
#include "render/render_state.h"
#include "render/sheet_print.h"
#include "ui/gesture_state.h"
#include "ui/hotspots.h"
#include "ui/menu.h"

namespace {

// The theatre line is printed at THEATRE_TOP in FRAME_RED, and only when draw_words is given a
// canvas; it takes no part in the returned height.
constexpr std::string_view THEATRE_LINE = "Theatre Royal, Hoxton. Every night this week.";
constexpr std::string_view PREMISE_FIRST =
    "The Great Ambrose Fennick, celebrated nightly, assisted by nobody he can name.";
constexpr std::string_view PREMISE_SECOND =
    "Rig each promise from the cellar shelves before the house runs out of patience.";
// The strength of the INK blend laid over the frame outside the playbill, used both by
// darken_around and by the plain blend_rect fallback.
constexpr float TITLE_DARKENING = 0.55f;

constexpr int32_t CENTRE_X = 480;
constexpr int32_t WORDS_WIDTH = 564;  // the title and premise stay inside the inner frame
constexpr int32_t THEATRE_TOP = 52;

// The menu: four lines whose bands are exactly their hotspots.
constexpr std::array<HotRect, 4> MENU_LINES = {TITLE_START_LINE, TITLE_CREDITS_LINE,
                                               TITLE_VOLUME_LINE, TITLE_FORGET_LINE};
constexpr int32_t MENU_MIDDLE = 239;  // the middle of the first band
constexpr int32_t MENU_STEP = 40;
constexpr int32_t STATUS_TOP = 386;
constexpr int32_t CREDIT_STRIP_TOP = 514;  // rows 514..539, the bottom edge of the bill
constexpr int32_t CREDIT_STRIP_ROWS = 26;
// The credit text starts 4 rows into the strip that begins at CREDIT_STRIP_TOP.
constexpr int32_t CREDIT_TOP = 518;

// The title on one line of BillLarge, or split at its last space when it is
// too wide for the playbill (a title without a space stays whole).
TextLines title_lines(const FontSet& fonts) {
  // The space is looked up before the width test, but the || returns early, so a title that fits
  // stays whole. GAME_TITLE as shown has no space, so rfind gives npos and it stays on one line at
  // any width.
  const size_t space = GAME_TITLE.rfind(' ');
  if (measure_text(fonts, Face::BillLarge, GAME_TITLE) <= WORDS_WIDTH ||
      space == std::string_view::npos) {
    return {std::string(GAME_TITLE)};
  }
  // substr(space + 1) drops the space itself, so neither line starts or ends with it.
  return {std::string(GAME_TITLE.substr(0, space)), std::string(GAME_TITLE.substr(space + 1))};
}

void refresh_title(TitleText& text, const FontSet& fonts) {
  // The title lines are built only while empty, so once set they are kept even if the fonts
  // change; the two premise sentences go through keep_wrapped on every call.
  if (text.title.empty()) text.title = title_lines(fonts);
  keep_wrapped(text.premise[0], fonts, Face::Text, PREMISE_FIRST, WORDS_WIDTH);
  keep_wrapped(text.premise[1], fonts, Face::Text, PREMISE_SECOND, WORDS_WIDTH);
}

// With a null canvas nothing is printed and only the y is worked out. The theatre line's height is
// not tracked: the title starts at 58 + lt, 6 rows below the theatre line's foot at 52 + lt. After
// that come gaps of 8 and 4 rows, and 4 rows are added at the end.
int32_t draw_words(const FontSet& fonts, Canvas* canvas, const TitleText& text) {
  const int32_t lt = line_height(fonts, Face::Text);
  if (canvas != nullptr) {
    print_centred(*canvas, fonts, Face::Text, THEATRE_LINE, CENTRE_X, THEATRE_TOP, FRAME_RED);
  }
  int32_t y = print_centred_lines(canvas, fonts, Face::BillLarge, text.title, CENTRE_X, 58 + lt,
                                  HEADLINE_RED);
  y = print_centred_lines(canvas, fonts, Face::Text, text.premise[0].lines, CENTRE_X, y + 8,
                          BODY_BROWN);
  y = print_centred_lines(canvas, fonts, Face::Text, text.premise[1].lines, CENTRE_X, y + 4,
                          BODY_BROWN);
  return y + 4;
}

// The menu line under the pointer, or -1.
int32_t hovered_line(const GestureState& gesture) {
  // The first band containing the pointer wins, in menu order.
  for (size_t i = 0; i < MENU_LINES.size(); ++i) {
    if (contains(MENU_LINES[i], gesture.pointer_x, gesture.pointer_y)) return int32_t(i);
  }
  return -1;
}

void draw_menu(const FontSet& fonts, Canvas& canvas, const MenuState& menu,
               const GestureState& gesture) {
  // The band is filled before any text, so the words lie on top of it.
  if (const int32_t line = hovered_line(gesture); line >= 0) {
    const Rect band = rect_of(MENU_LINES[size_t(line)]);
    fill_rect(canvas, band.x, band.y, band.w, band.h, HOVER_PAPER);
  }
  const int32_t lb = line_height(fonts, Face::Bill);
  const int32_t lt = line_height(fonts, Face::Text);
  // The first line is centred on MENU_MIDDLE in the Bill face. The three Text lines below it are
  // centred 40 rows apart, at 279, 319 and 359.
  print_centred(canvas, fonts, Face::Bill, "Start the week", CENTRE_X, MENU_MIDDLE - lb / 2,
                HEADLINE_RED);
  ShortText music;
  append(music, "Music: ");
  append(music, menu.volume_word);
  // The view of `music` is only valid while `music` lives, so it is printed inside this function.
  const std::array<std::string_view, 3> texts = {"Credits", view(music), "Forget my progress"};
  for (int32_t j = 1; j <= 3; ++j) {
    print_centred(canvas, fonts, Face::Text, texts[size_t(j - 1)], CENTRE_X,
                  MENU_MIDDLE - lt / 2 + MENU_STEP * j, BODY_BROWN);
  }
}

void draw_status(const FontSet& fonts, Canvas& canvas, const MenuState& menu) {
  std::string_view status = menu.status_message;
  ShortText weeks;
  // A status message takes precedence. With no message and zero weeks worked, nothing is printed
  // at all.
  if (status.empty()) {
    if (menu.weeks_worked == 0) return;
    append(weeks, "Weeks worked so far: ");
    append_number(weeks, menu.weeks_worked);
    status = view(weeks);
  }
  print_centred(canvas, fonts, Face::Text, status, CENTRE_X, STATUS_TOP, FRAME_RED);
}

}  // namespace

void draw_title_sheet(RenderState& state, Canvas& canvas, const MenuState& menu,
                      const GestureState& gesture) {
  Rect darkened{0, 0, int32_t(CANVAS_WIDTH), int32_t(CANVAS_HEIGHT)};
  // With kept layers the whole frame and the paper rectangle go to darken_around. Otherwise the
  // whole frame is blended, and the paper drawn below paints over its share.
  if (state.kept.enabled) {
    // The paper, and the credit strip along the bottom, cover the rest.
    if (canvas.height > uint32_t(CREDIT_STRIP_TOP)) darkened.h = CREDIT_STRIP_TOP;
    darken_around(state.kept, canvas, darkened, TITLE_PAPER, TITLE_DARKENING);
  } else {
    blend_rect(canvas, darkened.x, darkened.y, darkened.w, darkened.h, INK, TITLE_DARKENING);
  }
  refresh_title(state.sheets.title, state.fonts);
  // The key holds everything the kept layer's picture depends on: fonts, hovered line, volume
  // word, status message and weeks worked. The title and premise come from constants and the
  // fonts, so the fonts stand for them.
  LayerKey key;
  key.add_fonts(state.fonts).add(hovered_line(gesture)).add_text(menu.volume_word);
  key.add_text(menu.status_message).add(menu.weeks_worked);
  draw_kept(state.kept, KeptLayerId::TitleSheet, canvas, key, [&](Canvas& c) {
    draw_framed_paper(c, TITLE_PAPER);
    draw_words(state.fonts, &c, state.sheets.title);
    draw_menu(state.fonts, c, menu, gesture);
    draw_status(state.fonts, c, menu);
    // The same test as the darkening above, so the strip is drawn exactly when the darkened area
    // stops above it.
    if (c.height > uint32_t(CREDIT_STRIP_TOP)) {
      fill_rect(c, 0, CREDIT_STRIP_TOP, int32_t(c.width), CREDIT_STRIP_ROWS, INK);
      print_centred(c, state.fonts, Face::Text, EVENT_CREDIT, CENTRE_X, CREDIT_TOP, HINT_TEXT);
    }
  });
}

// A fresh TitleText is wrapped from scratch on every call, leaving state.sheets untouched.
int32_t title_words(const FontSet& fonts, Canvas* canvas) {
  TitleText text;
  refresh_title(text, fonts);
  return draw_words(fonts, canvas, text);
}
