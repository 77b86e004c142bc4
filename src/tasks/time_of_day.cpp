/*
 * Formats a TimeOfDay as "hh:mm:ss.f"; append_to and to_string build on put_to through an 18-byte
 * TextBuffer.
 */
#include "tasks/time_of_day.hpp"

#include "tasks/text_buffer.hpp"

namespace nelvi::tasks {

void TimeOfDay::put_to(TextBuffer& out) const {
  out.put_clock(hour, minute, second);
  out.put('.');
  std::uint32_t fraction = nanosecond;
  int width = 9;
  // For example, 500000000 ns trims to fraction 5 at width 1, giving ".5"; 0 stops at width 1,
  // giving ".0".
  while (width > 1 && fraction % 10 == 0) {
    fraction /= 10;
    --width;
  }
  out.put_fixed(fraction, width);
}

void TimeOfDay::append_to(std::string& out) const {
  TextBuffer buffer(18);
  put_to(buffer);
  out += std::move(buffer).take();
}

std::string TimeOfDay::to_string() const {
  std::string out;
  append_to(out);
  return out;
}

}  // namespace nelvi::tasks
