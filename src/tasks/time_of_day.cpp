#include "tasks/time_of_day.hpp"

#include "tasks/digits.hpp"

namespace nelvi::tasks {

void TimeOfDay::append_to(std::string& out) const {
  detail::append_fixed(out, hour, 2);
  out.push_back(':');
  detail::append_fixed(out, minute, 2);
  out.push_back(':');
  detail::append_fixed(out, second, 2);
  out.push_back('.');
  std::uint32_t fraction = nanosecond;
  int width = 9;
  while (width > 1 && fraction % 10 == 0) {
    fraction /= 10;
    --width;
  }
  detail::append_fixed(out, fraction, width);
}

std::string TimeOfDay::to_string() const {
  std::string out;
  append_to(out);
  return out;
}

}  // namespace nelvi::tasks
