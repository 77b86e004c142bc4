/*
 * Moves timestamps to the fixed +08:00 offset and derives from them the calendar numbers task
 * records use, with the std::chrono calendar types.
 */
#include "app/utc8_calendar.hpp"

namespace nelvi::app {

using namespace std::chrono;

tasks::Timestamp to_utc8(const tasks::Timestamp& time) {
  // A time already at +08:00 comes back as it is.
  if (time.offset_seconds == utc8_offset_seconds) return time;
  return time.at_offset(utc8_offset_seconds);
}

tasks::Timestamp utc8_now(system_clock::time_point now) {
  return tasks::Timestamp::from_instant(time_point_cast<nanoseconds>(now), utc8_offset_seconds);
}

std::optional<std::uint16_t> day_of_year(std::int32_t y, unsigned m, unsigned d) {
  const year_month_day date{year{y}, month{m}, day{d}};
  if (!date.ok()) return std::nullopt;
  const auto jan1 = sys_days{year{y} / January / 1};
  // Days since 1 January plus one: 2024-03-01 gives 31 + 29 + 1 = 61.
  return static_cast<std::uint16_t>((sys_days{date} - jan1).count() + 1);
}

unsigned last_day_of_month(std::int32_t y, unsigned m) {
  return static_cast<unsigned>(year_month_day_last{year{y}, month_day_last{month{m}}}.day());
}

CalendarDate date_of(const tasks::Timestamp& time) {
  CalendarDate d;
  d.year = time.year;
  d.month = time.month;
  d.day = time.day;
  // An invalid date gets day_of_year 0, outside the usual 1..366.
  d.day_of_year = day_of_year(time.year, time.month, time.day).value_or(0);
  const weekday wd{sys_days{time.date()}};
  // iso_encoding numbers Monday 1 to Sunday 7; minus one gives CalendarDate's 0 = Monday.
  d.weekday = static_cast<std::uint8_t>(wd.iso_encoding() - 1);
  return d;
}

tasks::DaySet all_weekdays() { return tasks::DaySet{0, 1, 2, 3, 4, 5, 6}; }

}  // namespace nelvi::app
