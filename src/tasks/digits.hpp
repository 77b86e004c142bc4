#pragma once

#include <cstdint>
#include <string>

namespace nelvi::tasks::detail {

// Appends `value` as exactly `width` decimal digits, zero-filled on the left.
inline void append_fixed(std::string& out, std::uint64_t value, int width) {
  char buf[20];
  for (int i = width - 1; i >= 0; --i) {
    buf[i] = static_cast<char>('0' + value % 10);
    value /= 10;
  }
  out.append(buf, static_cast<std::size_t>(width));
}

// Appends `value` in decimal without leading zeros.
inline void append_unsigned(std::string& out, std::uint64_t value) {
  char buf[20];
  int n = 0;
  do {
    buf[n++] = static_cast<char>('0' + value % 10);
    value /= 10;
  } while (value != 0);
  while (n > 0) out.push_back(buf[--n]);
}

}  // namespace nelvi::tasks::detail
