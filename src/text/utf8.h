// UTF-8 decoding for text layout: one Unicode scalar value at a time, and the White_Space set.
#pragma once

#include <cstddef>
#include <string_view>

// The character starting at text[pos], advancing pos past it. A byte that does
// not start a well-formed sequence is one character, U+FFFD, so every byte of
// any input is consumed and counted; valid UTF-8 counts one per lead byte.
char32_t next_scalar(std::string_view text, size_t& pos);

// The number of characters next_scalar finds in text.
size_t count_scalars(std::string_view text);

// Unicode White_Space: tab, line feed, vertical tab, form feed, carriage
// return, space, U+0085, U+00A0, U+1680, U+2000..U+200A, U+2028, U+2029,
// U+202F, U+205F, U+3000.
bool is_white_space(char32_t c);
