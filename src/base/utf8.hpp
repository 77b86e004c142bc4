#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace nelvi::base {

// The offset of the first byte that does not start a well-formed UTF-8
// sequence (overlong forms, surrogates (U+D800..U+DFFF), values above
// U+10FFFF and truncated sequences included), or nothing when the whole text
// is well formed.
std::optional<std::size_t> first_invalid_utf8(std::string_view text);

// Whether `text` is well-formed UTF-8 in the sense above.
bool is_valid_utf8(std::string_view text);

// The length of the well-formed sequence at the start of `text` (1 for an
// ASCII byte), or 0 when none starts there.
std::size_t utf8_sequence_length(std::string_view text);

// Appends the UTF-8 form of one code point.
void append_utf8(std::string& out, char32_t code_point);

// The UTF-8 form of one code point.
std::string utf8_of(char32_t code_point);

}  // namespace nelvi::base
