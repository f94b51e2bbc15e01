// Rewrapping a kept text when, and only when, its text changes.
#include "render/kept_texts.h"

#include <algorithm>

#include "text/layout.h"

const WrappedText& keep_wrapped(WrappedText& kept, const FontSet& fonts, Face face,
                                std::string_view text, int32_t width) {
  if (kept.text == text) return kept;
  kept.text.emplace(text);
  kept.lines = wrap_text(fonts, face, text, width);
  kept.widest = 0;
  for (const std::string& line : kept.lines) {
    kept.widest = std::max(kept.widest, measure_text(fonts, face, line));
  }
  return kept;
}
