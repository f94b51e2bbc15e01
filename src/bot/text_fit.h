// Every text of the show measured against its box at 960 x 540, with the
// functions that lay the boxes out when they are drawn. The self-test fails on
// any text that does not fit; the delivered-font tests print how much room the
// tightest text of each box has left.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "render/widgets.h"
#include "sim/lines.h"
#include "text/font.h"

// The bill board's text stands inside 78 pixels with 14 of padding.
constexpr int32_t BILL_PADDING = 14;
constexpr int32_t BILL_MAX_HEIGHT = 78;
// A caption bubble wraps at 144 pixels, at most three lines, over every seat,
// at rest and risen 22 pixels. It stays beside the stage (left of 168 or right
// of 792) and 8 pixels inside the frame, its foot above the faces of its tier.
constexpr int32_t CAPTION_WRAP = 144;
constexpr uint32_t CAPTION_MAX_LINES = 3;
constexpr std::array<int32_t, 2> CAPTION_RISES = {0, 22};
constexpr int32_t LEFT_BOX_RIGHT = 168;
constexpr int32_t RIGHT_BOX_LEFT = 792;
constexpr int32_t FRAME_MARGIN = 8;
constexpr int32_t UPPER_FACES_TOP = 72;
constexpr int32_t LOWER_FACES_TOP = 176;
// The night-end card's words end above its button, its rows and grade names
// stay in their columns; the title's words above the menu; the ending sheet
// below the stage.
constexpr int32_t CARD_WORDS_FOOT = 344;
constexpr int32_t CARD_ROW_WIDTH = 388;
constexpr int32_t CARD_ROW_GAP = 16;
constexpr int32_t GRADE_COLUMN_WIDTH = 73;
constexpr int32_t FIRST_MENU_LINE = 222;
constexpr int32_t ENDING_SHEET_TOP = 196;

// The texts the checks go through, in the order they report them.
struct ShowTexts {
  std::vector<std::string_view> bills;     // promises and outcomes, riders, patter
  std::vector<std::string_view> captions;  // eight per caption table, sixteen thanks
};
ShowTexts show_texts();

// The 256 night-5 tallies: each grade count at none or at its most, each
// sabotage played or not (bit g of the index for grade g, bit 5 + k for kind k).
std::vector<NightTally> night_end_tallies();
// The card's rows at their widest values: label and value.
struct CardRow {
  std::string_view label;
  std::string_view value;
};
std::array<CardRow, 3> widest_card_rows();
// The y below the card's words for a tally, with its rows at their widest values.
int32_t night_end_card_foot(const FontSet& fonts, const NightTally& tally);

// Every promise and every rider line, the texts that open a trick on the bill.
std::vector<std::string_view> announcement_texts();

// The bill's height for a text as fit_bill sets it, padding included.
int32_t bill_height(const FontSet& fonts, std::string_view text);

// The top of the faces a bubble over `seat` must stay above.
int32_t faces_top(uint8_t seat);

// Why a caption over `seat` does not fit its box at `rise`, or nothing.
struct CaptionFault {
  uint32_t lines;
  Rect rect;
};
std::optional<CaptionFault> caption_fault(const FontSet& fonts, std::string_view text, uint8_t seat,
                                          int32_t rise);

// Every text that does not fit, one message each, in the order checked.
std::vector<std::string> text_fit_faults(const FontSet& fonts, const ShowTexts& texts);

// "{n} texts do not fit their boxes at 960 x 540: {messages joined by " | "}",
// or nothing when there are none.
std::optional<std::string> text_fit_failure(const std::vector<std::string>& faults);

// "Rect { x: 8, y: 40, w: 120, h: 32 }"
std::string rect_text(const Rect& rect);
