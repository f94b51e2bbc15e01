// Everything the renderer keeps for the whole run: fonts, prepared pictures,
// the licence flag, the event memory and the frame composer's reused scratch.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "desk_gfx/pictures.h"
#include "render/event_memory.h"
#include "render/sheet_texts.h"
#include "text/layout.h"

// The night card's wrapped lines, remade only when the night or its title
// changes (fonts never change after start-up), so drawing it allocates nothing.
struct NightCardText {
  bool valid = false;
  uint8_t night = 0;
  std::string night_title;
  std::vector<std::string> title_lines;
  std::vector<std::string> intro_lines;
};

// A text wrapped once and kept with its widest line: the caption bubbles and
// the surfacing caption are drawn every frame but wrapped only when their text
// changes (fonts never change after start-up).
struct WrappedText {
  std::string text;
  std::vector<std::string> lines;
  int32_t widest = 0;
};

// The house's speech as last wrapped.
struct SpeechText {
  std::array<WrappedText, 3> bubbles;  // matched to the captions on show by text
  WrappedText surfacing;
};

struct RenderState {
  FontSet fonts;
  PictureSet pictures;
  bool licence_notice = false;  // a font licence file lies in the data folder
  EventMemory memory = new_event_memory();
  NightCardText night_card;
  SheetTexts sheets;  // the night-end card, ending sheet, title and credits, wrapped
  SpeechText speech;
};
