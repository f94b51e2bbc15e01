// The boxes every text of the show must fit, measured with the layout
// functions the drawing itself uses.
#include "bot/text_fit.h"

#include "render/event_memory.h"
#include "render/house/house_view.h"
#include "render/sheets/end_cards.h"
#include "render/sheets/title_sheet.h"
#include "sim/content.h"
#include "text/layout.h"

namespace {

// Each line table is read twelve entries deep (wrapping round a shorter table),
// each caption table eight, the thanks sixteen: every entry at least once.
constexpr uint32_t LINE_TABLE_READS = 12;
// Unlike the line tables these reads get no modulo here: indices 0 to 7 and 0 to 15 go straight to
// caption_line and thanks_line.
constexpr uint32_t CAPTION_TABLE_READS = 8;
constexpr uint32_t THANKS_READS = 16;

// The night-end card measured at its most crowded.
constexpr uint8_t TALLY_NIGHT = 5;
// The count a grade gets in night_end_tallies when its bit is set; entry g belongs to bit g.
constexpr std::array<uint8_t, GRADE_COUNT> MOST_OF_GRADE = {8, 1, 1, 3, 1};
// The widest signed changes, matching the "(-100)" and "(+100)" values in widest_card_rows.
constexpr int16_t TALLY_STANDING_CHANGE = -100;
constexpr int16_t TALLY_LEGEND_CHANGE = 100;
// These values and the takings below match the row texts in widest_card_rows, so the foot is
// measured with the card at its widest.
constexpr float CARD_STANDING = 100.0f;
constexpr float CARD_LEGEND = 100.0f;
constexpr uint64_t CARD_TAKINGS_TONIGHT = 99999;
constexpr uint64_t CARD_TAKINGS_WEEK = 999999;

constexpr std::array<Ending, ENDING_COUNT> ENDINGS = {Ending::TakeTheBow, Ending::Shouldered,
                                                      Ending::Cabbaged, Ending::TheatreClosed};

// Every rider line there is, in trick order.
void add_rider_lines(std::vector<std::string_view>& texts) {
  // Tricks with an empty rider line add nothing; show_texts and announcement_texts both call this,
  // so riders come in the same order in both.
  for (uint16_t t = 0; t < TRICK_COUNT; ++t) {
    const std::string_view rider = trick_record(t).rider_line;
    if (!rider.empty()) texts.push_back(rider);
  }
}

// One message per bill text taller than BILL_MAX_HEIGHT, padding included.
void add_bill_faults(const FontSet& fonts, const ShowTexts& texts,
                     std::vector<std::string>& faults) {
  for (std::string_view text : texts.bills) {
    const int32_t height = bill_height(fonts, text);
    if (height > BILL_MAX_HEIGHT)
      faults.push_back("bill " + std::to_string(height) + " px tall: " + std::string(text));
  }
}

void add_caption_faults(const FontSet& fonts, const ShowTexts& texts,
                        std::vector<std::string>& faults) {
  for (std::string_view text : texts.captions) {
    // Each caption is tried at every seat and at each rise, so one text can give up to SEAT_COUNT
    // messages.
    for (uint8_t seat = 0; seat < SEAT_COUNT; ++seat) {
      for (int32_t rise : CAPTION_RISES) {
        const std::optional<CaptionFault> fault = caption_fault(fonts, text, seat, rise);
        if (!fault) continue;
        faults.push_back("crowd caption over face " + std::to_string(seat) + " (" +
                         std::to_string(fault->lines) + " lines, " + rect_text(fault->rect) +
                         "): " + std::string(text));
        break;  // one message per seat
      }
    }
  }
}

void add_card_faults(const FontSet& fonts, std::vector<std::string>& faults) {
  // The tallies cover every combination of grades and sabotage; only the first that overflows is
  // reported.
  for (const NightTally& tally : night_end_tallies()) {
    const int32_t y = night_end_card_foot(fonts, tally);
    if (y > CARD_WORDS_FOOT) {
      faults.push_back("night-end card words end at y " + std::to_string(y) +
                       ", under its edge at " + std::to_string(CARD_WORDS_FOOT) + ": " +
                       rumour_for(tally));
      break;  // the rest would only repeat it
    }
  }
  // A row fits while label + value + CARD_ROW_GAP stays within CARD_ROW_WIDTH; each row is
  // reported on its own.
  for (const CardRow& row : widest_card_rows()) {
    const int32_t width = measure_text(fonts, Face::Text, row.label) +
                          measure_text(fonts, Face::Text, row.value) + CARD_ROW_GAP;
    if (width > CARD_ROW_WIDTH) {
      faults.push_back("night-end row too wide: " + std::string(row.label) + " " +
                       std::string(row.value));
    }
  }
  for (std::string_view name : GRADE_COLUMN_NAMES) {
    if (measure_text(fonts, Face::Text, name) > GRADE_COLUMN_WIDTH)
      faults.push_back("night-end grade name wider than its column: " + std::string(name));
  }
}

void add_sheet_faults(const FontSet& fonts, std::vector<std::string>& faults) {
  // Only the returned y is used: the foot of the title's words, which must not pass
  // FIRST_MENU_LINE.
  const int32_t title_end = title_words(fonts, nullptr);
  if (title_end > FIRST_MENU_LINE) {
    faults.push_back("title words end at y " + std::to_string(title_end) +
                     ", under the first menu line at " + std::to_string(FIRST_MENU_LINE));
  }
  for (Ending ending : ENDINGS) {
    const int32_t top = ending_sheet_rect(fonts, ending).y;
    // A smaller y is higher on the canvas, so a top above ENDING_SHEET_TOP reaches into the stage.
    if (top < ENDING_SHEET_TOP) {
      faults.push_back(std::string(ending_name(ending)) + " ending sheet starts at y " +
                       std::to_string(top) + ", over the stage");
    }
  }
}

}  // namespace

ShowTexts show_texts() {
  ShowTexts texts;
  // Bills come per trick as its promise then its outcomes, then all rider lines, then each line
  // table; this is the order faults are reported in.
  for (uint16_t t = 0; t < TRICK_COUNT; ++t) {
    const TrickRecord& trick = trick_record(t);
    texts.bills.push_back(trick.promise);
    texts.bills.insert(texts.bills.end(), trick.outcomes.begin(), trick.outcomes.end());
  }
  add_rider_lines(texts.bills);
  for (uint8_t table = 0; table < LINE_TABLE_COUNT; ++table) {
    // The modulo wraps a short table: one of 5 entries read 12 deep gives 0,1,2,3,4,0,1,2,3,4,0,1.
    for (uint32_t j = 0; j < LINE_TABLE_READS; ++j)
      texts.bills.push_back(line_table_entry(table, j % line_table_size(table)));
  }
  for (uint8_t r = 0; r < CAPTION_REACTIONS; ++r) {
    for (uint8_t intensity = 0; intensity < CAPTION_INTENSITIES; ++intensity) {
      for (uint32_t i = 0; i < CAPTION_TABLE_READS; ++i)
        texts.captions.push_back(caption_line(Reaction(r), intensity, i));
    }
  }
  for (uint32_t i = 0; i < THANKS_READS; ++i) texts.captions.push_back(thanks_line(i));
  return texts;
}

std::vector<NightTally> night_end_tallies() {
  std::vector<NightTally> tallies;
  // One tally per bit pattern. For example, bits 0x21 (with the five grades the header gives) sets
  // grade 0 to MOST_OF_GRADE[0] = 8, leaves the other grades at 0, and plays sabotage kind 0, so
  // sabotage_count is 1.
  for (uint32_t bits = 0; bits < 1u << (GRADE_COUNT + SABOTAGE_COUNT); ++bits) {
    NightTally tally{TALLY_NIGHT, {}, 0, {}, TALLY_STANDING_CHANGE, TALLY_LEGEND_CHANGE};
    for (uint32_t g = 0; g < GRADE_COUNT; ++g)
      tally.grade_counts[g] = (bits >> g & 1) ? MOST_OF_GRADE[g] : 0;
    for (uint32_t k = 0; k < SABOTAGE_COUNT; ++k) {
      tally.sabotage_kinds[k] = (bits >> (GRADE_COUNT + k) & 1) != 0;
      // sabotage_count always equals the number of kinds set in this tally.
      tally.sabotage_count += tally.sabotage_kinds[k] ? 1 : 0;
    }
    tallies.push_back(tally);
  }
  return tallies;
}

std::array<CardRow, 3> widest_card_rows() {
  return {{{STANDING_LABEL, "100 of 100 (-100)"},
           {LEGEND_LABEL, "100 of 100 (+100)"},
           {TAKINGS_LABEL, "99999 tonight, 999999 this week"}}};
}

int32_t night_end_card_foot(const FontSet& fonts, const NightTally& tally) {
  // Measured with the same drawing function; the null second argument stands where drawing takes
  // its target, and only the returned foot y is kept.
  return night_end_card(fonts, nullptr, tally, CARD_STANDING, CARD_LEGEND, CARD_TAKINGS_TONIGHT,
                        CARD_TAKINGS_WEEK);
}

std::vector<std::string_view> announcement_texts() {
  std::vector<std::string_view> texts;
  // Only the opening texts: outcomes and line-table patter are left out.
  for (uint16_t t = 0; t < TRICK_COUNT; ++t) texts.push_back(trick_record(t).promise);
  add_rider_lines(texts);
  return texts;
}

int32_t bill_height(const FontSet& fonts, std::string_view text) {
  const FittedBill bill = fit_bill(fonts, text);
  // Example: 3 lines at a line height of 16 give 3 * 16 + 14 = 62, within 78; 5 such lines give 94
  // and fail.
  return int32_t(bill.lines.size()) * line_height(fonts, bill.face) + BILL_PADDING;
}

int32_t faces_top(uint8_t seat) {
  // The tier of the seat picks which row of faces the bubble's foot must stay above.
  return seat_upper_tier(seat) ? UPPER_FACES_TOP : LOWER_FACES_TOP;
}

std::optional<CaptionFault> caption_fault(const FontSet& fonts, std::string_view text, uint8_t seat,
                                          int32_t rise) {
  const BubbleBox box = caption_bubble_box(fonts, text, seat, rise);
  const Rect& r = box.rect;
  // Every test must hold: at most 3 lines, none wider than 144, wholly left of 168 or wholly right
  // of 792, and at least 8 px inside both side edges (at 960 wide, x + w ≤ 952). Its foot must
  // also be at or above the faces. For example, x 8, w 160 ends at 168 and fits, but x 10, w 160
  // ends at 170 and fails.
  const bool fits = box.lines <= CAPTION_MAX_LINES && box.widest <= CAPTION_WRAP &&
                    (r.x + r.w <= LEFT_BOX_RIGHT || r.x >= RIGHT_BOX_LEFT) && r.x >= FRAME_MARGIN &&
                    r.x + r.w <= int32_t(CANVAS_WIDTH) - FRAME_MARGIN &&
                    r.y + r.h <= faces_top(seat);
  if (fits) return std::nullopt;
  // The line count and rect go into add_caption_faults' message.
  return CaptionFault{box.lines, r};
}

// Messages come bills first, then captions, card and sheets; the card and sheet checks ignore
// texts and use fixed inputs.
std::vector<std::string> text_fit_faults(const FontSet& fonts, const ShowTexts& texts) {
  std::vector<std::string> faults;
  add_bill_faults(fonts, texts, faults);
  add_caption_faults(fonts, texts, faults);
  add_card_faults(fonts, faults);
  add_sheet_faults(fonts, faults);
  return faults;
}

std::optional<std::string> text_fit_failure(const std::vector<std::string>& faults) {
  // An empty list means everything fits. Two faults a and b give "2 texts do not fit their boxes
  // at 960 x 540: a | b".
  if (faults.empty()) return std::nullopt;
  std::string message =
      std::to_string(faults.size()) + " texts do not fit their boxes at 960 x 540: ";
  for (size_t i = 0; i < faults.size(); ++i) {
    if (i > 0) message += " | ";
    message += faults[i];
  }
  return message;
}

std::string rect_text(const Rect& rect) {
  return "Rect { x: " + std::to_string(rect.x) + ", y: " + std::to_string(rect.y) +
         ", w: " + std::to_string(rect.w) + ", h: " + std::to_string(rect.h) + " }";
}
