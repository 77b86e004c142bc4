/*
 * Converts between Timestamp's local wall-clock fields and a UTC instant, and formats them.
 * from_instant and at_offset shift the UTC point by the offset and split it into date and clock
 * with set_wall_clock; instant reverses that by adding the fields to the day and subtracting the
 * offset. append_to writes a fixed-width form through a TextBuffer.
 */
#include "tasks/timestamp.hpp"

#include <cstdlib>

#include "tasks/text_buffer.hpp"

namespace nelvi::tasks {

using namespace std::chrono;

namespace {

// The calendar and clock fields of `t`, down to whole seconds, from a point
// on the time line already moved by the offset.
template <class Duration>
void set_wall_clock(Timestamp& t, std::chrono::sys_time<Duration> local) {
  // floor rather than truncation, so a point before 1970 falls in its own day: one second before
  // the epoch gives 1969-12-31 at 23:59:59.
  const auto day_point = floor<days>(local);
  const year_month_day ymd{day_point};
  const hh_mm_ss<Duration> clock{local - day_point};
  t.year = static_cast<int>(ymd.year());
  t.month = static_cast<std::uint8_t>(static_cast<unsigned>(ymd.month()));
  t.day = static_cast<std::uint8_t>(static_cast<unsigned>(ymd.day()));
  t.hour = static_cast<std::uint8_t>(clock.hours().count());
  t.minute = static_cast<std::uint8_t>(clock.minutes().count());
  t.second = static_cast<std::uint8_t>(clock.seconds().count());
}

}  // namespace

Timestamp Timestamp::from_instant(SysNanos instant, std::int32_t offset_seconds) {
  const auto local = instant + seconds{offset_seconds};
  Timestamp t;
  set_wall_clock(t, local);
  // Taken with floor, so the fraction stays within 0..999999999 for instants before 1970 too.
  t.nanosecond = static_cast<std::uint32_t>((local - floor<seconds>(local)).count());
  t.offset_seconds = offset_seconds;
  return t;
}

year_month_day Timestamp::date() const {
  return year_month_day{std::chrono::year{year}, std::chrono::month{month}, std::chrono::day{day}};
}

Timestamp::SysNanos Timestamp::instant() const {
  const sys_days d{date()};
  // Subtracting the offset turns local back to UTC: 12:00 at offset 7200 is 10:00 UTC.
  return d + hours{hour} + minutes{minute} + seconds{second} + nanoseconds{nanosecond} -
         seconds{offset_seconds};
}

Timestamp Timestamp::at_offset(std::int32_t new_offset) const {
  // Whole seconds, so no year the fields can hold overflows on the way.
  const sys_seconds utc =
      sys_days{date()} + hours{hour} + minutes{minute} + seconds{second} - seconds{offset_seconds};
  // The copy keeps nanosecond, which a shift by whole seconds never changes.
  Timestamp t = *this;
  // For example, offset 19800 turns 23:00 UTC into 04:30 of the next day.
  set_wall_clock(t, utc + seconds{new_offset});
  t.offset_seconds = new_offset;
  return t;
}

bool Timestamp::append_to(std::string& out) const {
  // The "±hh:mm" form has no place for leftover seconds, so such an offset writes nothing.
  if (offset_seconds % 60 != 0) return false;
  // 38 bytes: sign, six-digit year, date, clock, nine fraction digits and six offset characters.
  TextBuffer text(38);
  text.put(year < 0 ? '-' : '+');
  // Sign then six zero-filled digits: year 7 gives "+000007" and -44 gives "-000044".
  text.put_fixed(static_cast<std::uint64_t>(std::abs(static_cast<long long>(year))), 6);
  text.put('-');
  text.put_fixed(month, 2);
  text.put('-');
  text.put_fixed(day, 2);
  text.put('T');
  text.put_clock(hour, minute, second);
  text.put('.');
  text.put_fixed(nanosecond, 9);
  // A zero offset is written as "Z", never as "+00:00".
  if (offset_seconds == 0) {
    text.put('Z');
  } else {
    // For example, -19800 seconds is 330 minutes, written as "-05:30".
    const int magnitude = std::abs(offset_seconds) / 60;
    text.put(offset_seconds < 0 ? '-' : '+');
    text.put_fixed(static_cast<std::uint64_t>(magnitude / 60), 2);
    text.put(':');
    text.put_fixed(static_cast<std::uint64_t>(magnitude % 60), 2);
  }
  out += std::move(text).take();
  return true;
}

std::optional<std::string> Timestamp::to_string() const {
  std::string out;
  if (!append_to(out)) return std::nullopt;
  return out;
}

}  // namespace nelvi::tasks
