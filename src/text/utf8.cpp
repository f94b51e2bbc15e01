// UTF-8 scalar decoding with one replacement character per malformed byte.
#include "text/utf8.h"

#include <cstdint>

char32_t next_scalar(std::string_view text, size_t& pos) {
  const auto byte = [&](size_t i) { return uint8_t(text[i]); };
  // Requires pos < text.size(); the callers loop while that holds.
  const uint8_t lead = byte(pos);
  if (lead < 0x80) {
    ++pos;
    return lead;
  }
  size_t length = 0;
  char32_t value = 0;
  // Only the second byte's range depends on the lead: E0 and F0 raise its floor against overlong
  // forms, ED lowers its ceiling against surrogates, and F4 against values beyond U+10FFFF.
  uint8_t low = 0x80, high = 0xBF;  // allowed range of the second byte
  if (lead >= 0xC2 && lead <= 0xDF) {
    length = 2;
    value = lead & 0x1F;
  } else if (lead >= 0xE0 && lead <= 0xEF) {
    length = 3;
    value = lead & 0x0F;
    if (lead == 0xE0) low = 0xA0;   // overlong
    if (lead == 0xED) high = 0x9F;  // surrogates
  } else if (lead >= 0xF0 && lead <= 0xF4) {
    length = 4;
    value = lead & 0x07;
    if (lead == 0xF0) low = 0x90;   // overlong
    if (lead == 0xF4) high = 0x8F;  // above U+10FFFF
  } else {
    // C0, C1, F5..FF and stray continuation bytes cannot start a sequence.
    ++pos;
    return U'\uFFFD';
  }
  // A truncated sequence or a bad second byte consumes only the lead, so the bytes after it are
  // decoded afresh.
  if (text.size() - pos < length || byte(pos + 1) < low || byte(pos + 1) > high) {
    ++pos;
    return U'\uFFFD';
  }
  for (size_t i = 1; i < length; ++i) {
    // The third and fourth bytes need only be continuation bytes, 0x80..0xBF.
    if (i > 1 && (byte(pos + i) < 0x80 || byte(pos + i) > 0xBF)) {
      ++pos;
      return U'\uFFFD';
    }
    value = (value << 6) | (byte(pos + i) & 0x3F);
  }
  pos += length;
  return value;
}

size_t count_scalars(std::string_view text) {
  size_t n = 0;
  // n counts one per call, so each malformed byte adds one.
  for (size_t pos = 0; pos < text.size(); ++n) next_scalar(text, pos);
  return n;
}

bool is_white_space(char32_t c) {
  return (c >= 0x09 && c <= 0x0D) || c == 0x20 || c == 0x85 || c == 0xA0 || c == 0x1680 ||
         (c >= 0x2000 && c <= 0x200A) || c == 0x2028 || c == 0x2029 || c == 0x202F || c == 0x205F ||
         c == 0x3000;
}
