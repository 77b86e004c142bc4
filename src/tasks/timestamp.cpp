#include "tasks/timestamp.hpp"

#include <cstdlib>

#include "tasks/digits.hpp"

namespace nelvi::tasks {

using namespace std::chrono;

Timestamp Timestamp::from_instant(SysNanos instant, std::int32_t offset_seconds) {
  const auto local = instant + seconds{offset_seconds};
  const auto day_point = floor<days>(local);
  const year_month_day ymd{day_point};
  const hh_mm_ss<nanoseconds> clock{local - day_point};
  Timestamp t;
  t.year = static_cast<int>(ymd.year());
  t.month = static_cast<std::uint8_t>(static_cast<unsigned>(ymd.month()));
  t.day = static_cast<std::uint8_t>(static_cast<unsigned>(ymd.day()));
  t.hour = static_cast<std::uint8_t>(clock.hours().count());
  t.minute = static_cast<std::uint8_t>(clock.minutes().count());
  t.second = static_cast<std::uint8_t>(clock.seconds().count());
  t.nanosecond = static_cast<std::uint32_t>(clock.subseconds().count());
  t.offset_seconds = offset_seconds;
  return t;
}

year_month_day Timestamp::date() const {
  return year_month_day{std::chrono::year{year}, std::chrono::month{month}, std::chrono::day{day}};
}

Timestamp::SysNanos Timestamp::instant() const {
  const sys_days d{date()};
  return d + hours{hour} + minutes{minute} + seconds{second} + nanoseconds{nanosecond} -
         seconds{offset_seconds};
}

bool Timestamp::append_to(std::string& out) const {
  if (offset_seconds % 60 != 0) return false;
  out.push_back(year < 0 ? '-' : '+');
  detail::append_fixed(out, static_cast<std::uint64_t>(std::abs(static_cast<long long>(year))), 6);
  out.push_back('-');
  detail::append_fixed(out, month, 2);
  out.push_back('-');
  detail::append_fixed(out, day, 2);
  out.push_back('T');
  detail::append_fixed(out, hour, 2);
  out.push_back(':');
  detail::append_fixed(out, minute, 2);
  out.push_back(':');
  detail::append_fixed(out, second, 2);
  out.push_back('.');
  detail::append_fixed(out, nanosecond, 9);
  if (offset_seconds == 0) {
    out.push_back('Z');
    return true;
  }
  const int magnitude = std::abs(offset_seconds) / 60;
  out.push_back(offset_seconds < 0 ? '-' : '+');
  detail::append_fixed(out, static_cast<std::uint64_t>(magnitude / 60), 2);
  out.push_back(':');
  detail::append_fixed(out, static_cast<std::uint64_t>(magnitude % 60), 2);
  return true;
}

std::optional<std::string> Timestamp::to_string() const {
  std::string out;
  if (!append_to(out)) return std::nullopt;
  return out;
}

}  // namespace nelvi::tasks
