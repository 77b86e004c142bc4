#pragma once

#include <chrono>
#include <cstdint>
#include <optional>
#include <string>

namespace nelvi::tasks {

// A date and time of day as shown on a wall clock at a fixed UTC offset.
// The fields are the local values; together with the offset they fix one
// instant to the nanosecond.
struct Timestamp {
  std::int32_t year = 1970;  // -9999..9999 for text we read
  std::uint8_t month = 1;    // 1..12
  std::uint8_t day = 1;      // 1..31
  std::uint8_t hour = 0;
  std::uint8_t minute = 0;
  std::uint8_t second = 0;
  std::uint32_t nanosecond = 0;
  std::int32_t offset_seconds = 0;  // east of UTC is positive

  using SysNanos = std::chrono::sys_time<std::chrono::nanoseconds>;

  // The wall-clock reading of `instant` at `offset_seconds`.
  static Timestamp from_instant(SysNanos instant, std::int32_t offset_seconds);
  SysNanos instant() const;
  // The same instant on the wall clock at `offset_seconds`. Counted in whole
  // seconds, so it is exact for every year, unlike a nanosecond instant.
  Timestamp at_offset(std::int32_t offset_seconds) const;
  std::chrono::year_month_day date() const;

  // "+yyyyyy-mm-ddThh:mm:ss.nnnnnnnnn" and "Z" or "±hh:mm". An offset with
  // a seconds part has no such form: nothing is appended and false returned.
  bool append_to(std::string& out) const;
  std::optional<std::string> to_string() const;

  friend bool operator==(const Timestamp&, const Timestamp&) = default;
};

}  // namespace nelvi::tasks
