// The delivered faces as the game meets them: loaded from the game folder next
// to the program through the game's own loader, and every text of the show
// measured against its box at 960 x 540 with the layout functions the drawing
// uses and the self-test's lists of texts and boxes. Skipped until
// scripts/build_delivery.sh has put a delivery beside the program; each check
// prints how many pixels its tightest text has to spare, for tuning the sizes
// in that script.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <limits>
#include <string>
#include <vector>

#include "bot/text_fit.h"
#include "desk_gfx/pictures.h"
#include "main/delivery/delivery.h"
#include "render/event_memory.h"
#include "render/house/house_view.h"
#include "render/sheets/end_cards.h"
#include "render/sheets/title_sheet.h"
#include "text/layout.h"

namespace fs = std::filesystem;

namespace {

// The title must stand on one line of the playbill; each menu line is centred in its band.
constexpr int32_t TITLE_WIDTH = 564;
constexpr int32_t MENU_BAND = 34;
// The credits' words end above the panel's inner frame line.
constexpr int32_t CREDITS_FOOT = 387;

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

// The delivery may hold sounds alone (npm could not fetch the fonts): the
// faces count as delivered when the manifest names any of them.
bool fonts_delivered() {
  const DeliveryReport report = open_delivery(GANTRYBELL_GAME_FOLDER);
  for (size_t face = 0; face < FACE_COUNT; ++face) {
    const std::string_view name = face_base_name(Face(face));
    if (find_file(report, name, ".json") || find_file(report, name, ".png")) return true;
  }
  return false;
}

class DeliveredFonts : public ::testing::Test {
 protected:
  void SetUp() override {
    static const bool delivered = fonts_delivered();
    if (!delivered)
      GTEST_SKIP() << "no fonts delivered next to the program: run scripts/build_delivery.sh";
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
  for (std::string_view text : show_texts().bills) {
    const int32_t height = bill_height(delivery().fonts, text);
    margin.take(BILL_MAX_HEIGHT - height);
    if (height > BILL_MAX_HEIGHT)
      faults.push_back("bill " + std::to_string(height) + " px tall: " + std::string(text));
  }
  EXPECT_TRUE(faults.empty()) << joined(faults);
}

// The bubble over a seat: beside the stage, inside the frame, above the faces.
TEST_F(DeliveredFonts, CrowdCaptionsStayAboveTheFaces) {
  // A bubble too tall to rise from its tier is held at y 8 and its foot comes
  // down over the faces: the margin is how much taller the tallest may grow.
  Margin margin{"crowd captions (bubble height)"};
  std::vector<std::string> faults;
  for (std::string_view text : show_texts().captions) {
    for (uint8_t seat = 0; seat < SEAT_COUNT; ++seat) {
      const Rect bubble = caption_bubble_box(delivery().fonts, text, seat, 0).rect;
      margin.take(faces_top(seat) - (FRAME_MARGIN + bubble.h));
      for (int32_t rise : CAPTION_RISES) {
        if (const auto fault = caption_fault(delivery().fonts, text, seat, rise)) {
          faults.push_back("seat " + std::to_string(seat) + ", " + std::to_string(fault->lines) +
                           " lines, foot at " + std::to_string(fault->rect.y + fault->rect.h) +
                           ": " + std::string(text));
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
    for (const CardRow& row : widest_card_rows()) {
      const int32_t width = measure_text(fonts, Face::Text, row.label) +
                            measure_text(fonts, Face::Text, row.value) + CARD_ROW_GAP;
      margin.take(CARD_ROW_WIDTH - width);
      if (width > CARD_ROW_WIDTH) {
        faults.push_back("row: " + std::string(row.label) + " " + std::string(row.value));
      }
    }
  }
  {
    Margin margin{"night-end grade names"};
    for (std::string_view name : GRADE_COLUMN_NAMES) {
      const int32_t width = measure_text(fonts, Face::Text, name);
      margin.take(GRADE_COLUMN_WIDTH - width);
      if (width > GRADE_COLUMN_WIDTH) faults.push_back("grade name: " + std::string(name));
    }
  }
  {
    Margin margin{"night-end card words"};
    for (const NightTally& tally : night_end_tallies()) {
      const int32_t y = night_end_card_foot(fonts, tally);
      margin.take(CARD_WORDS_FOOT - y);
      if (y > CARD_WORDS_FOOT) {
        faults.push_back("card words end at y " + std::to_string(y) + ": " + rumour_for(tally));
      }
    }
  }
  EXPECT_TRUE(faults.empty()) << joined(faults);
}

TEST_F(DeliveredFonts, TitleWordsEndAboveTheMenu) {
  const FontSet& fonts = delivery().fonts;
  const int32_t y = title_words(fonts, nullptr);
  const int32_t title_width = measure_text(fonts, Face::BillLarge, GAME_TITLE);
  Margin margin{"title words"};
  margin.take(FIRST_MENU_LINE - y);
  EXPECT_LE(y, FIRST_MENU_LINE);
  EXPECT_LE(title_width, TITLE_WIDTH);
  // Each menu line is centred in its hover band.
  EXPECT_LE(line_height(fonts, Face::Bill), MENU_BAND);
  EXPECT_LE(line_height(fonts, Face::Text), MENU_BAND);
}

TEST_F(DeliveredFonts, EndingSheetsStartBelowTheStage) {
  Margin margin{"ending sheets"};
  for (Ending ending :
       {Ending::TakeTheBow, Ending::Shouldered, Ending::Cabbaged, Ending::TheatreClosed}) {
    const int32_t top = ending_sheet_rect(delivery().fonts, ending).y;
    margin.take(top - ENDING_SHEET_TOP);
    EXPECT_GE(top, ENDING_SHEET_TOP) << ending_name(ending);
  }
}

// The sponsor and the event credit are one line each: the panel has no room
// for a second. Measured with the licence line, which a delivery has.
TEST_F(DeliveredFonts, CreditsFitTheirPanel) {
  const int32_t end = credits_words(delivery().fonts, nullptr, true);
  Margin margin{"credits"};
  margin.take(CREDITS_FOOT - end);
  EXPECT_LE(end, CREDITS_FOOT);
}

}  // namespace
