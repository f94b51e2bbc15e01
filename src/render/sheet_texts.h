// The wrapped lines of the night-end card, the ending sheet, the title and the
// credits, kept in the RenderState between frames. Each is remade only when
// what it was wrapped from changes (fonts never change after start-up), so
// drawing the sheets allocates nothing.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "sim/types.h"

using TextLines = std::vector<std::string>;

struct NightEndText {
  bool valid = false;
  uint8_t night = 0;             // the heading's night number
  const char* rumour = nullptr;  // a content string, alive for the whole run
  TextLines heading;             // Bill at 420
  TextLines rumour_lines;        // Text at 388
};

struct EndingText {
  std::optional<Ending> ending;   // none until first wrapped
  TextLines headline;             // Bill at 560
  std::array<TextLines, 2> body;  // Text at 550
};

struct TitleText {
  bool valid = false;
  TextLines title;                   // BillLarge: one line, or two split at the last space
  std::array<TextLines, 2> premise;  // Text at 564
};

struct CreditsText {
  bool valid = false;
  TextLines heading;  // Bill at 460
  // Text at 440: the game title, the promises line, the sponsor, the event
  // and the font licence.
  std::array<TextLines, 5> lines;
};

struct SheetTexts {
  NightEndText night_end;
  EndingText ending;
  TitleText title;
  CreditsText credits;
};
