#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "settings/config_error.hpp"

namespace nelvi::settings {

// Tables and arrays nested deeper than this are refused before parsing: the
// TOML reader recurses once per level and a few thousand levels overflow
// the stack.
inline constexpr int max_toml_nesting = 64;

struct NestingViolation {
  TextPosition position;
  std::string reason;
};

// Scans the text with a small lexer that skips strings and comments and
// counts the levels that key dots, table headers, arrays and inline tables
// open. Reports the first place where the count passes `limit`.
std::optional<NestingViolation> find_excess_nesting(std::string_view text, int limit = max_toml_nesting);

}  // namespace nelvi::settings
