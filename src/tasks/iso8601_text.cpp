/*
 * Parses one complete ISO 8601 timestamp by consuming the text from its front: take_year, then
 * whether a "-" follows picks the extended or basic format for every later part, then take_date,
 * "T", take_time and take_offset. Each take_ helper advances the string_view it is given and
 * returns nothing on malformed input, so the parse stops at the first failure. wall_clock then
 * adds a second carried by fraction rounding, which may roll the date into the next day, month or
 * year, and rejects years outside ±9999.
 */
#include "tasks/iso8601_text.hpp"

#include <chrono>

#include "tasks/text_digits.hpp"

namespace nelvi::tasks {
namespace {

using namespace std::chrono;
using detail::take_char;
using detail::take_digits;

// This limit bounds both a signed year in the text and the year reached after a carried second.
constexpr int max_abs_year = 9999;

struct LocalTime {
  std::uint32_t hour = 0;
  std::uint32_t minute = 0;
  std::uint32_t second = 0;
  std::uint32_t nanosecond = 0;
  // Set when the fraction rounds up to a whole second; for example, nine 9s followed by a 5
  // becomes 1e9 ns.
  bool carries_a_second = false;  // the fraction rounded up to a whole second
};

// An unsigned year is four digits (0000..9999). A signed one has six digits whose magnitude is at
// most 9999, so "+010000" fails.
std::optional<int> take_year(std::string_view& text) {
  if (text.empty()) return std::nullopt;
  const char sign = text.front();
  if (sign != '+' && sign != '-') {
    const auto year = take_digits(text, 4);
    if (!year) return std::nullopt;
    return static_cast<int>(*year);
  }
  text.remove_prefix(1);
  const auto magnitude = take_digits(text, 6);
  if (!magnitude || *magnitude > max_abs_year) return std::nullopt;
  const int year = static_cast<int>(*magnitude);
  return sign == '-' ? -year : year;
}

// The Monday that starts week 1 of ISO week-numbering year `y`: the week
// that holds 4 January.
sys_days first_monday(int y) {
  const sys_days jan4{year{y} / January / 4};
  // iso_encoding numbers Monday 1 to Sunday 7. If 4 January is a Thursday (4), stepping back 3
  // days reaches Monday 1 January.
  return jan4 - days{weekday{jan4}.iso_encoding() - 1};
}

std::optional<sys_days> week_date(int y, std::uint32_t week, std::uint32_t weekday_number) {
  if (weekday_number < 1 || weekday_number > 7 || week < 1) return std::nullopt;
  const sys_days start = first_monday(y);
  // The days between consecutive week-1 Mondays, divided by seven, give 52 or 53; a week number
  // beyond that fails.
  const auto weeks_in_year = (first_monday(y + 1) - start).count() / 7;
  if (week > static_cast<std::uint32_t>(weeks_in_year)) return std::nullopt;
  // The result can fall in the previous or next calendar year, since week 1 may begin in late
  // December.
  return start + days{(week - 1) * 7 + (weekday_number - 1)};
}

std::optional<sys_days> ordinal_date(int y, std::uint32_t day_of_year) {
  const auto days_in_year = year{y}.is_leap() ? 366u : 365u;
  if (day_of_year < 1 || day_of_year > days_in_year) return std::nullopt;
  return sys_days{year{y} / January / 1} + days{day_of_year - 1};
}

std::optional<sys_days> calendar_date(int y, std::uint32_t m, std::uint32_t d) {
  const year_month_day date{year{y}, month{m}, day{d}};
  // ok() rejects impossible dates such as month 13 or "2023-02-29".
  if (!date.ok()) return std::nullopt;
  return sys_days{date};
}

// The date after the year; `extended` tells whether its parts are separated.
std::optional<sys_days> take_date(std::string_view& text, int y, bool extended) {
  if (take_char(text, 'W')) {
    const auto week = take_digits(text, 2);
    if (!week || (extended && !take_char(text, '-'))) return std::nullopt;
    const auto weekday_number = take_digits(text, 1);
    if (!weekday_number) return std::nullopt;
    return week_date(y, *week, *weekday_number);
  }
  const std::size_t digits = detail::leading_digit_count(text);
  // Three leading digits mean a day of the year in either format, as in "2024-123" or "2024123".
  // The count already proves the three digits are there, so the result is not checked.
  if (digits == 3) return ordinal_date(y, *take_digits(text, 3));
  // An extended calendar date shows two month digits before "-", while a basic one shows four
  // (month and day together); any other count fails.
  if (digits != (extended ? 2u : 4u)) return std::nullopt;
  const auto m = take_digits(text, 2);
  if (extended && !take_char(text, '-')) return std::nullopt;
  const auto d = take_digits(text, 2);
  if (!d) return std::nullopt;
  return calendar_date(y, *m, *d);
}

// Digits after the decimal sign, to the nearest nanosecond (a half rounds up).
std::optional<LocalTime> take_fraction(std::string_view& text, LocalTime time) {
  const std::size_t digits = detail::leading_digit_count(text);
  if (digits == 0) return std::nullopt;
  std::uint32_t nanosecond = 0;
  for (std::size_t i = 0; i < 9; ++i)
    nanosecond = nanosecond * 10 + (i < digits ? static_cast<std::uint32_t>(text[i] - '0') : 0);
  // Digits past the ninth are dropped, and only the tenth decides rounding: ".1234567895" gives
  // 123456790 ns.
  if (digits > 9 && text[9] >= '5') ++nanosecond;
  text.remove_prefix(digits);
  // A fraction that rounds to a full second is handed to wall_clock as a carry, so the nanosecond
  // field stays below 1e9.
  if (nanosecond == 1'000'000'000) {
    nanosecond = 0;
    time.carries_a_second = true;
  }
  time.nanosecond = nanosecond;
  return time;
}

std::optional<LocalTime> take_time(std::string_view& text, bool extended) {
  LocalTime time;
  const auto hour = take_digits(text, 2);
  if (!hour || *hour > 23 || (extended && !take_char(text, ':'))) return std::nullopt;
  const auto minute = take_digits(text, 2);
  if (!minute || *minute > 59 || (extended && !take_char(text, ':'))) return std::nullopt;
  const auto second = take_digits(text, 2);
  // Seconds stop at 59, so a leap second ":60" fails.
  if (!second || *second > 59) return std::nullopt;
  time.hour = *hour;
  time.minute = *minute;
  time.second = *second;
  if (take_char(text, '.') || take_char(text, ',')) return take_fraction(text, time);
  return time;
}

// The UTC offset in seconds, east positive.
std::optional<int> take_offset(std::string_view& text, bool extended) {
  if (take_char(text, 'Z')) return 0;
  if (text.empty() || (text.front() != '+' && text.front() != '-')) return std::nullopt;
  const int sign = text.front() == '-' ? -1 : 1;
  text.remove_prefix(1);
  const auto hours = take_digits(text, 2);
  if (!hours || *hours > 23) return std::nullopt;
  std::uint32_t minutes = 0;
  const bool colon = extended && take_char(text, ':');
  // Minutes are read after a colon, or whenever text remains. With nothing left, the offset is
  // whole hours, for example "+05" gives 18000.
  if (colon || !text.empty()) {
    const auto taken = take_digits(text, 2);
    if (!taken || *taken > 59) return std::nullopt;
    minutes = *taken;
  }
  // For example, "-05:30" gives -(5·3600 + 30·60) = -19800.
  return sign * static_cast<int>(*hours * 3600 + minutes * 60);
}

std::optional<Timestamp> wall_clock(sys_days date, const LocalTime& time, int offset_seconds) {
  const auto local =
      date + hours{time.hour} + minutes{time.minute} + seconds{time.second + (time.carries_a_second ? 1 : 0)};
  const auto day_point = floor<days>(local);
  const year_month_day ymd{day_point};
  const hh_mm_ss<seconds> clock{local - day_point};
  const int y = static_cast<int>(ymd.year());
  if (y < -max_abs_year || y > max_abs_year) return std::nullopt;
  Timestamp t;
  t.year = y;
  t.month = static_cast<std::uint8_t>(static_cast<unsigned>(ymd.month()));
  t.day = static_cast<std::uint8_t>(static_cast<unsigned>(ymd.day()));
  t.hour = static_cast<std::uint8_t>(clock.hours().count());
  t.minute = static_cast<std::uint8_t>(clock.minutes().count());
  t.second = static_cast<std::uint8_t>(clock.seconds().count());
  // The offset is stored but not applied: the fields keep the text's own wall-clock reading.
  t.nanosecond = time.nanosecond;
  t.offset_seconds = offset_seconds;
  return t;
}

}  // namespace

std::optional<Timestamp> timestamp_from_iso8601(std::string_view text) {
  const auto y = take_year(text);
  if (!y) return std::nullopt;
  const bool extended = take_char(text, '-');
  const auto date = take_date(text, *y, extended);
  if (!date || !take_char(text, 'T')) return std::nullopt;
  const auto time = take_time(text, extended);
  if (!time) return std::nullopt;
  const auto offset = take_offset(text, extended);
  // Any text left after the offset fails the whole parse.
  if (!offset || !text.empty()) return std::nullopt;
  return wall_clock(*date, *time, *offset);
}

}  // namespace nelvi::tasks
