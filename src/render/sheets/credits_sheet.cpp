// The credits sheet, which replaces the whole frame while it is open.
#include <array>
#include <string_view>

#include "render/palette.h"
#include "render/render_state.h"
#include "render/sheet_print.h"
#include "render/sheets/title_sheet.h"
#include "ui/hotspots.h"

namespace {

constexpr std::string_view HEADING = "Credits";
constexpr std::string_view PROMISES_LINE =
    "Promises by Ambrose Fennick. Rigging, chalk and biscuits by the cellar.";
constexpr std::string_view LICENCE_LINE =
    "Rye and Old Standard TT: SIL Open Font License 1.1, licence files in the data folder";

constexpr int32_t CENTRE_X = 480;
constexpr int32_t HEADING_TOP = 196;
constexpr int32_t HEADING_WIDTH = 460;
constexpr int32_t LINE_WIDTH = 440;
constexpr float LAMP_STRENGTH = 0.25f;

// Called every frame; per the SheetTexts design, each kept line set is rewrapped only when its
// source text or fonts change.
void refresh_credits(CreditsText& text, const FontSet& fonts) {
  keep_wrapped(text.heading, fonts, Face::Bill, HEADING, HEADING_WIDTH);
  const std::array<std::string_view, 5> lines = {GAME_TITLE, PROMISES_LINE, SPONSOR_CREDIT,
                                                 EVENT_CREDIT, LICENCE_LINE};
  for (size_t i = 0; i < lines.size(); ++i) {
    keep_wrapped(text.lines[i], fonts, Face::Text, lines[i], LINE_WIDTH);
  }
}

// The heading, then the game, the promises, the sponsor and the event (2
// apart), then the licence line when a licence was found.
int32_t draw_words(const FontSet& fonts, Canvas* canvas, const CreditsText& text,
                   bool licence_notice) {
  int32_t y = print_centred_lines(canvas, fonts, Face::Bill, text.heading.lines, CENTRE_X,
                                  HEADING_TOP, HEADLINE_RED);
  // Each credit block is printed from the y where the previous one ended, plus a gap, so a block
  // that wraps to more lines pushes everything below it down.
  const auto line = [&](size_t i, int32_t top) {
    return print_centred_lines(canvas, fonts, Face::Text, text.lines[i].lines, CENTRE_X, top,
                               BODY_BROWN);
  };
  y = line(0, y + 8);
  for (size_t i = 1; i < 4; ++i) y = line(i, y + 2);
  // Without a licence notice, the licence lines are left out and the returned y ends at the event
  // line.
  if (licence_notice) y = line(4, y + 8);
  return y;
}

}  // namespace

// The whole frame is one kept layer: nothing on it moves but the button's paper.
void draw_credits_sheet(RenderState& state, Canvas& canvas, const MenuState&,
                        const GestureState& gesture) {
  // The texts are refreshed before the kept layer is checked, so the drawing closure reads current
  // lines.
  refresh_credits(state.sheets.credits, state.fonts);
  const Rect back = rect_of(CREDITS_BACK_BUTTON);
  LayerKey key;
  // The key holds only fonts, the licence flag and whether the pointer is over Back. Any change in
  // these redraws the whole sheet; otherwise the kept pixels are reused.
  key.add_fonts(state.fonts).add(state.licence_notice).add(pointer_inside(gesture, back));
  draw_kept(state.kept, KeptLayerId::Credits, canvas, key, [&](Canvas& c) {
    fill_rect(c, 0, 0, int32_t(CANVAS_WIDTH), int32_t(CANVAS_HEIGHT), NIGHT);
    glow(c, 480.0f, 40.0f, 500.0f, LAMP_LIGHT, LAMP_STRENGTH);
    draw_framed_paper(c, {230, 170, 500, 230});
    draw_words(state.fonts, &c, state.sheets.credits, state.licence_notice);
    draw_button(state, c, gesture, back, "Back");
  });
}

// A fresh CreditsText is wrapped on every call, so this function works without a RenderState and,
// given a null canvas, just measures where the words end.
int32_t credits_words(const FontSet& fonts, Canvas* canvas, bool licence_notice) {
  CreditsText text;
  refresh_credits(text, fonts);
  return draw_words(fonts, canvas, text, licence_notice);
}
