#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

namespace nelvi::tasks::detail {

// Reads exactly `count` decimal digits at the front of `text` and drops
// them from it; no value when fewer digits are there.
inline std::optional<std::uint32_t> take_digits(std::string_view& text, std::size_t count) {
  if (text.size() < count) return std::nullopt;
  std::uint32_t value = 0;
  for (std::size_t i = 0; i < count; ++i) {
    const char c = text[i];
    if (c < '0' || c > '9') return std::nullopt;
    value = value * 10 + static_cast<std::uint32_t>(c - '0');
  }
  text.remove_prefix(count);
  return value;
}

// Drops `c` from the front of `text` when it is there.
inline bool take_char(std::string_view& text, char c) {
  if (text.empty() || text.front() != c) return false;
  text.remove_prefix(1);
  return true;
}

inline std::size_t leading_digit_count(std::string_view text) {
  std::size_t n = 0;
  while (n < text.size() && text[n] >= '0' && text[n] <= '9') ++n;
  return n;
}

}  // namespace nelvi::tasks::detail
