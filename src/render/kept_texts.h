// The wrapped lines the cards, the sheets and the house's speech keep in the
// RenderState between frames. Each is rewrapped only when the text it was
// wrapped from changes (fonts never change after start-up), so drawing them
// allocates nothing once a text has been seen.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "text/font.h"

using TextLines = std::vector<std::string>;

// A text's lines in one face at one width, with the width of the widest.
struct WrappedText {
  std::optional<std::string> text;  // what the lines were wrapped from; none until first wrapped
  TextLines lines;
  int32_t widest = 0;
};

// `kept` holding `text` wrapped in `face` to `width`: rewrapped only when its
// text differs from the one kept. A kept text always uses one face and width.
const WrappedText& keep_wrapped(WrappedText& kept, const FontSet& fonts, Face face,
                                std::string_view text, int32_t width);

struct NightCardText {
  WrappedText title;  // Bill at 520: the night's title after its "Night n: "
  WrappedText intro;  // Text at 510: the night's subtitle
};

struct NightEndText {
  WrappedText heading;  // Bill at 420
  WrappedText rumour;   // Text at 388
};

struct EndingText {
  WrappedText headline;             // Bill at 560
  std::array<WrappedText, 2> body;  // Text at 550
};

struct TitleText {
  TextLines title;  // BillLarge: one line, or two split at the last space; empty until first drawn
  std::array<WrappedText, 2> premise;  // Text at 564
};

struct CreditsText {
  WrappedText heading;  // Bill at 460
  // Text at 440: the game title, the promises line, the sponsor, the event
  // and the font licence.
  std::array<WrappedText, 5> lines;
};

struct SheetTexts {
  NightCardText night_card;
  NightEndText night_end;
  EndingText ending;
  TitleText title;
  CreditsText credits;
};

// The house's speech as last wrapped.
struct SpeechText {
  std::array<WrappedText, 3> bubbles;  // matched to the captions on show by text
  WrappedText surfacing;
};
