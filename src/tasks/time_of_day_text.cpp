/*
 * Parses "hh:mm:ss.f" by taking fixed fields off the front with the digit helpers, refusing any
 * out-of-range field or missing separator.
 */
#include "tasks/time_of_day_text.hpp"

#include "tasks/text_digits.hpp"

namespace nelvi::tasks {

std::optional<TimeOfDay> time_of_day_from_text(std::string_view text) {
  using detail::take_char;
  using detail::take_digits;
  const auto hour = take_digits(text, 2);
  if (!hour || *hour > 23 || !take_char(text, ':')) return std::nullopt;
  const auto minute = take_digits(text, 2);
  if (!minute || *minute > 59 || !take_char(text, ':')) return std::nullopt;
  const auto second = take_digits(text, 2);
  if (!second || *second > 59 || !take_char(text, '.')) return std::nullopt;

  constexpr std::size_t max_fraction_digits = 32;
  // An empty fraction or more than 32 digits is refused, and every character left must be a digit.
  if (text.empty() || text.size() > max_fraction_digits) return std::nullopt;
  if (detail::leading_digit_count(text) != text.size()) return std::nullopt;
  std::uint32_t nanosecond = 0;
  // Pads or cuts the fraction to nine digits, which always fit in 32 bits: ".5" gives 500000000
  // and ".1234567891" gives 123456789.
  for (std::size_t i = 0; i < 9; ++i) {
    const std::uint32_t digit = i < text.size() ? static_cast<std::uint32_t>(text[i] - '0') : 0;
    nanosecond = nanosecond * 10 + digit;
  }
  return TimeOfDay{static_cast<std::uint8_t>(*hour), static_cast<std::uint8_t>(*minute),
                   static_cast<std::uint8_t>(*second), nanosecond};
}

}  // namespace nelvi::tasks
