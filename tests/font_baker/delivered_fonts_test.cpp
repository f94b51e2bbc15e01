// The delivered faces as the game meets them: loaded from the game folder next
// to the program through the game's own loader, and every text of the show
// measured against its box at 960 x 540 with the game's own text functions.
// The boxes follow the layouts of the bill board, the crowd's caption bubbles,
// the night-end card, the title sheet, the ending sheet and the credits. Skipped
// until scripts/build_delivery.sh has put a delivery beside the program; each
// check prints how many pixels its tightest text has to spare, for tuning the
// sizes in that script.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <limits>
#include <string>
#include <vector>

#include "desk_gfx/pictures.h"
#include "main/delivery/delivery.h"
#include "render/house_view.h"
#include "sim/content.h"
#include "sim/lines.h"
#include "text/layout.h"

namespace fs = std::filesystem;

namespace {

// ---- the boxes -------------------------------------------------------------

constexpr int32_t BILL_PADDING = 14;  // above and below the bill's lines
constexpr int32_t BILL_MAX_HEIGHT = 78;
constexpr int32_t CAPTION_WIDTH = 144;
constexpr uint32_t CAPTION_MAX_LINES = 3;
constexpr uint8_t SEATS = 12;
constexpr int32_t CAPTION_RISES[] = {0, 22};
constexpr int32_t CARD_WORDS_FOOT = 344;
constexpr int32_t CARD_ROW_WIDTH = 388;
constexpr int32_t GRADE_COLUMN = 73;
constexpr int32_t TITLE_WIDTH = 564;
constexpr int32_t FIRST_MENU_LINE = 222;
constexpr int32_t MENU_BAND = 34;
constexpr int32_t ENDING_SHEET_TOP = 196;
constexpr int32_t CREDITS_WIDTH = 440;
constexpr int32_t CREDITS_FOOT = 387;  // the inner frame line of the credits panel

const char* const LICENCE_LINE =
    "Rye and Old Standard TT: SIL Open Font License 1.1, licence files in the data folder";
const char* const CREDITS_THIRD_LINE =
    "Promises by Ambrose Fennick. Rigging, chalk and biscuits by the cellar.";

struct Delivery {
  FontSet fonts;
  std::vector<std::string> problems;
  bool licence_notice = false;
};

// Loaded once, as at start-up.
const Delivery& delivery() {
  static const Delivery loaded = [] {
    DeliveryReport report = open_delivery(GANTRYBELL_GAME_FOLDER);
    Delivery d;
    d.fonts = load_fonts(report);
    d.problems = report.problems;
    d.licence_notice = find_licence_notice(GANTRYBELL_GAME_FOLDER);
    return d;
  }();
  return loaded;
}

int32_t lines(Face face, std::string_view text, int32_t width) {
  return int32_t(wrap_text(delivery().fonts, face, text, width).size());
}

int32_t widest(const std::vector<std::string>& wrapped, Face face) {
  int32_t w = 0;
  for (const std::string& line : wrapped)
    w = std::max(w, measure_text(delivery().fonts, face, line));
  return w;
}

int32_t lt() {
  return line_height(delivery().fonts, Face::Text);
}

int32_t lb() {
  return line_height(delivery().fonts, Face::Bill);
}

// Every text that goes up on the bill board.
std::vector<std::string> bill_texts() {
  std::vector<std::string> texts;
  for (uint16_t t = 0; t < TRICK_COUNT; ++t) {
    const TrickRecord& trick = trick_record(t);
    texts.push_back(trick.promise);
    texts.insert(texts.end(), trick.outcomes.begin(), trick.outcomes.end());
    if (*trick.rider_line) texts.push_back(trick.rider_line);
  }
  for (uint8_t table = 0; table < LINE_TABLE_COUNT; ++table) {
    for (uint32_t j = 0; j < 12; ++j)
      texts.push_back(line_table_entry(table, j % line_table_size(table)));
  }
  return texts;
}

std::vector<std::string> caption_texts() {
  std::vector<std::string> texts;
  for (uint8_t r = 0; r < CAPTION_REACTIONS; ++r) {
    for (uint8_t intensity = 0; intensity < CAPTION_INTENSITIES; ++intensity) {
      for (uint32_t i = 0; i < 8; ++i) texts.push_back(caption_line(Reaction(r), intensity, i));
    }
  }
  for (uint32_t i = 0; i < 16; ++i) texts.push_back(thanks_line(i));
  return texts;
}

// The 256 tallies of night 5: each grade count low or high, each sabotage used or not.
std::vector<NightTally> extreme_tallies() {
  std::vector<NightTally> tallies;
  constexpr uint8_t HIGH[5] = {8, 1, 1, 3, 1};
  for (uint32_t bits = 0; bits < 256; ++bits) {
    NightTally tally{5, {}, 0, {}, -100, 100};
    for (uint32_t g = 0; g < 5; ++g) tally.grade_counts[g] = bits >> g & 1 ? HIGH[g] : 0;
    for (uint32_t s = 0; s < 3; ++s) {
      tally.sabotage_kinds[s] = bits >> (5 + s) & 1;
      tally.sabotage_count += tally.sabotage_kinds[s];
    }
    tallies.push_back(tally);
  }
  return tallies;
}

// The tightest text of one check: how far it stays inside its box.
struct Margin {
  const char* what;
  int32_t pixels = std::numeric_limits<int32_t>::max();
  void take(int32_t room) { pixels = std::min(pixels, room); }
  ~Margin() { std::printf("[ margin   ] %s: %d px to spare\n", what, pixels); }
};

std::string joined(const std::vector<std::string>& faults) {
  std::string text;
  for (const std::string& fault : faults) text += "\n  " + fault;
  return text;
}

class DeliveredFonts : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!fs::exists(fs::path(GANTRYBELL_GAME_FOLDER) / MANIFEST_NAME))
      GTEST_SKIP() << "no delivery next to the program: run scripts/build_delivery.sh";
  }
};

TEST_F(DeliveredFonts, AllFourFacesLoadBesideTheirLicences) {
  EXPECT_EQ(font_count(delivery().fonts), FACE_COUNT);
  EXPECT_EQ(delivery().problems, std::vector<std::string>{});
  EXPECT_TRUE(delivery().licence_notice);
  for (const char* licence : {"data/Rye_OFL.txt", "data/OldStandardTT_OFL.txt"}) {
    std::ifstream in(fs::path(GANTRYBELL_GAME_FOLDER) / licence);
    const std::string text{std::istreambuf_iterator<char>(in), {}};
    EXPECT_NE(text.find("SIL OPEN FONT LICENSE Version 1.1"), std::string::npos) << licence;
  }
}

TEST_F(DeliveredFonts, BillsFitTheBillBoard) {
  Margin margin{"bills"};
  std::vector<std::string> faults;
  for (const std::string& text : bill_texts()) {
    const FittedBill bill = fit_bill(delivery().fonts, text);
    const int32_t height =
        int32_t(bill.lines.size()) * line_height(delivery().fonts, bill.face) + BILL_PADDING;
    margin.take(BILL_MAX_HEIGHT - height);
    if (height > BILL_MAX_HEIGHT)
      faults.push_back("bill " + std::to_string(height) + " px tall: " + text);
  }
  EXPECT_TRUE(faults.empty()) << joined(faults);
}

// The bubble over a seat: beside the stage, inside the frame, above the faces.
TEST_F(DeliveredFonts, CrowdCaptionsStayAboveTheFaces) {
  // A bubble too tall to rise from its tier is held at y 8 and its foot comes
  // down over the faces: the margin is how much taller the tallest may grow.
  Margin margin{"crowd captions (bubble height)"};
  std::vector<std::string> faults;
  for (const std::string& text : caption_texts()) {
    const std::vector<std::string> wrapped =
        wrap_text(delivery().fonts, Face::Text, text, CAPTION_WIDTH);
    const auto n = int32_t(wrapped.size());
    const int32_t w = widest(wrapped, Face::Text) + 16;
    for (uint8_t seat = 0; seat < SEATS; ++seat) {
      const bool left = seat < 6, upper = seat_upper_tier(seat);
      const int32_t lo = left ? 8 : 792, hi = left ? 168 : 952;
      const int32_t x = std::clamp(seat_x(seat) - w / 2, lo, std::max(lo, hi - w));
      const int32_t faces = upper ? 72 : 176;
      for (int32_t rise : CAPTION_RISES) {
        const int32_t y = std::max((upper ? 56 : 160) - rise - n * lt(), 8);
        const int32_t foot = y + n * lt() + 8;
        margin.take(faces - (8 + n * lt() + 8));
        const bool fits = uint32_t(n) <= CAPTION_MAX_LINES && w - 16 <= CAPTION_WIDTH &&
                          (x + w <= 168 || x >= 792) && x >= 8 && x + w <= 952 && foot <= faces;
        if (!fits) {
          faults.push_back("seat " + std::to_string(seat) + ", " + std::to_string(n) +
                           " lines, foot at " + std::to_string(foot) + ": " + text);
          break;
        }
      }
    }
  }
  EXPECT_TRUE(faults.empty()) << joined(faults);
}

TEST_F(DeliveredFonts, NightEndCardHoldsItsRowsAndEveryRumour) {
  const FontSet& fonts = delivery().fonts;
  std::vector<std::string> faults;
  {
    Margin margin{"night-end rows"};
    const std::pair<const char*, const char*> rows[] = {
        {"Fennick's standing", "100 of 100 (-100)"},
        {"The cellar's legend", "100 of 100 (+100)"},
        {"Takings", "99999 tonight, 999999 this week"}};
    for (const auto& [label, value] : rows) {
      const int32_t width =
          measure_text(fonts, Face::Text, label) + measure_text(fonts, Face::Text, value) + 16;
      margin.take(CARD_ROW_WIDTH - width);
      if (width > CARD_ROW_WIDTH) faults.push_back(std::string("row: ") + label + " " + value);
    }
  }
  {
    Margin margin{"night-end grade names"};
    for (const char* name : {"Perfect", "Good", "Shaky", "Botched", "Accidents"}) {
      const int32_t width = measure_text(fonts, Face::Text, name);
      margin.take(GRADE_COLUMN - width);
      if (width > GRADE_COLUMN) faults.push_back(std::string("grade name: ") + name);
    }
  }
  {
    // Heading, count and name rows, four table rows of LT + 8, rules, the rumour.
    Margin margin{"night-end card words"};
    const int32_t y0 = 54 + lines(Face::Bill, "The end of night 5", 420) * lb();
    for (const NightTally& tally : extreme_tallies()) {
      const char* rumour = rumour_for(tally);
      const int32_t y =
          y0 + lb() + lt() + 4 * (lt() + 8) + 26 + lines(Face::Text, rumour, CARD_ROW_WIDTH) * lt();
      margin.take(CARD_WORDS_FOOT - y);
      if (y > CARD_WORDS_FOOT)
        faults.push_back("card words end at y " + std::to_string(y) + ": " + rumour);
    }
  }
  EXPECT_TRUE(faults.empty()) << joined(faults);
}

TEST_F(DeliveredFonts, TitleWordsEndAboveTheMenu) {
  const FontSet& fonts = delivery().fonts;
  const auto& words = title_lines();
  const int32_t title_width = measure_text(fonts, Face::BillLarge, words[0]);
  const int32_t title_lines = title_width > TITLE_WIDTH ? 2 : 1;
  const int32_t y = 58 + lt() + title_lines * line_height(fonts, Face::BillLarge) + 8 +
                    lines(Face::Text, words[1], TITLE_WIDTH) * lt() + 4 +
                    lines(Face::Text, words[2], TITLE_WIDTH) * lt() + 4;
  Margin margin{"title words"};
  margin.take(FIRST_MENU_LINE - y);
  EXPECT_LE(y, FIRST_MENU_LINE);
  EXPECT_LE(title_width, TITLE_WIDTH);
  // Each menu line is centred in its hover band.
  EXPECT_LE(lb(), MENU_BAND);
  EXPECT_LE(lt(), MENU_BAND);
}

TEST_F(DeliveredFonts, EndingSheetsStartBelowTheStage) {
  Margin margin{"ending sheets"};
  for (Ending ending :
       {Ending::TakeTheBow, Ending::Shouldered, Ending::Cabbaged, Ending::TheatreClosed}) {
    const auto& sentences = ending_record(ending).lines;
    const int32_t h =
        lines(Face::Bill, sentences[0], 560) * lb() + 26 +
        (lines(Face::Text, sentences[1], 550) + lines(Face::Text, sentences[2], 550)) * lt() +
        lt() + 28;
    const int32_t top = 470 - h;
    margin.take(top - ENDING_SHEET_TOP);
    EXPECT_GE(top, ENDING_SHEET_TOP) << ending_name(ending);
  }
}

// The sponsor and the event credit are one line each: the panel has no room
// for a second.
TEST_F(DeliveredFonts, CreditsFitTheirPanel) {
  const int32_t heading_end = 196 + lines(Face::Bill, "Credits", 460) * lb();
  const int32_t title_end = heading_end + 8 + lines(Face::Text, title_lines()[0], 440) * lt();
  const int32_t third_end = title_end + 2 + lines(Face::Text, CREDITS_THIRD_LINE, 440) * lt();
  const int32_t credits_end = third_end + 2 + lt() + 2 + lt();
  const int32_t end = credits_end + 8 + lines(Face::Text, LICENCE_LINE, CREDITS_WIDTH) * lt();
  Margin margin{"credits"};
  margin.take(CREDITS_FOOT - end);
  EXPECT_LE(end, CREDITS_FOOT);
}

}  // namespace
