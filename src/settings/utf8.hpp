#pragma once

#include <cstddef>
#include <optional>
#include <string_view>

namespace nelvi::settings {

// The offset of the first byte that does not start a well-formed UTF-8
// sequence (overlong forms, surrogates and values above U+10FFFF included),
// or nothing when the whole text is well formed.
std::optional<std::size_t> first_invalid_utf8(std::string_view text);

}  // namespace nelvi::settings
