#pragma once

#include <chrono>
#include <cstdint>
#include <optional>

#include "base/utc8.hpp"
#include "tasks/day_set.hpp"
#include "tasks/timestamp.hpp"

namespace nelvi::app {

using base::utc8_offset_seconds;

// A calendar date with the numbers the task records use.
struct CalendarDate {
  std::int32_t year = 1970;
  std::uint8_t month = 1;         // 1..12
  std::uint8_t day = 1;           // 1..31
  std::uint16_t day_of_year = 1;  // 1..366
  std::uint8_t weekday = 3;       // 0 = Monday .. 6 = Sunday

  friend bool operator==(const CalendarDate&, const CalendarDate&) = default;
};

// The same instant on the wall clock at +08:00.
tasks::Timestamp to_utc8(const tasks::Timestamp& time);

// The current UTC time `now` at +08:00.
tasks::Timestamp utc8_now(std::chrono::system_clock::time_point now);

// The calendar date of `time` as written, in its own offset.
CalendarDate date_of(const tasks::Timestamp& time);

// Day of the year (1..366) of a calendar date; no value when the month lacks
// that day in that year.
std::optional<std::uint16_t> day_of_year(std::int32_t year, unsigned month, unsigned day);

// The last day of `month` in `year`.
unsigned last_day_of_month(std::int32_t year, unsigned month);

// A new set of the seven weekday numbers 0..6.
tasks::DaySet all_weekdays();

}  // namespace nelvi::app
