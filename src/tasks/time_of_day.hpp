#pragma once

#include <cstdint>
#include <string>

namespace nelvi::tasks {

class TextBuffer;

// A wall-clock time without date or offset.
struct TimeOfDay {
  std::uint8_t hour = 0;         // 0..23
  std::uint8_t minute = 0;       // 0..59
  std::uint8_t second = 0;       // 0..59
  std::uint32_t nanosecond = 0;  // 0..999'999'999

  // "hh:mm:ss.f" with the nine-digit fraction trimmed of trailing zeros,
  // keeping at least one digit.
  void put_to(TextBuffer& out) const;  // needs room for 18 bytes
  void append_to(std::string& out) const;
  std::string to_string() const;

  friend bool operator==(const TimeOfDay&, const TimeOfDay&) = default;
};

}  // namespace nelvi::tasks
