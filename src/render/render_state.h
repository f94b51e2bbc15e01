// Everything the renderer keeps for the whole run: fonts, prepared pictures,
// the licence flag, the event memory, and the texts and layers kept between
// frames. Fonts and pictures are set before the first frame and never changed
// in place; a state drawn with others starts afresh.
#pragma once

#include "desk_gfx/pictures.h"
#include "render/event_memory.h"
#include "render/kept_layers.h"
#include "render/kept_texts.h"
#include "text/layout.h"

struct RenderState {
  FontSet fonts;
  PictureSet pictures;
  bool licence_notice = false;  // a font licence file lies in the data folder
  EventMemory memory = new_event_memory();
  SheetTexts sheets;  // the night card, night-end card, ending sheet, title and credits
  SpeechText speech;  // the caption bubbles and the surfacing caption
  KeptLayers kept;    // layers kept as pixels while their inputs hold
};
