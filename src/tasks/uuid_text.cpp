/*
 * Reads a UUID from its four text forms. uuid_from_text picks the form by length alone, checks any
 * braces or prefix, and hands the rest to parse_digits, which turns each digit pair into a byte
 * through a 256-entry table built at compile time and checks each hyphen where it belongs.
 */
#include "tasks/uuid_text.hpp"

#include <array>
#include <cstdint>

namespace nelvi::tasks {
namespace {

constexpr std::uint8_t not_hex = 0xFF;

constexpr std::array<std::uint8_t, 256> make_hex_values() {
  std::array<std::uint8_t, 256> values{};
  // Every byte that is not a hex digit maps to not_hex, so any char can index the table.
  values.fill(not_hex);
  for (int c = 0; c < 10; ++c) values[static_cast<std::size_t>('0' + c)] = static_cast<std::uint8_t>(c);
  for (int c = 0; c < 6; ++c) {
    values[static_cast<std::size_t>('a' + c)] = static_cast<std::uint8_t>(10 + c);
    values[static_cast<std::size_t>('A' + c)] = static_cast<std::uint8_t>(10 + c);
  }
  return values;
}
constexpr auto hex_values = make_hex_values();

// The cast to unsigned char keeps negative char values inside 0..255.
std::uint8_t hex_digit(char c) { return hex_values[static_cast<unsigned char>(c)]; }

bool hyphen_follows_byte(std::size_t index) { return index == 3 || index == 5 || index == 7 || index == 9; }

// 32 digits, with a hyphen after bytes 4, 6, 8 and 10 when `hyphens`.
std::optional<Uuid> parse_digits(std::string_view text, bool hyphens) {
  Uuid id;
  std::size_t at = 0;
  for (std::size_t i = 0; i < id.bytes.size(); ++i) {
    // No bounds check: the caller passes exactly 32 characters, or 36 with hyphens.
    const std::uint8_t high = hex_digit(text[at]);
    const std::uint8_t low = hex_digit(text[at + 1]);
    // Valid digits are 0..15, so the or is 0xFF only when either one is not_hex.
    if ((high | low) == not_hex) return std::nullopt;
    id.bytes[i] = static_cast<std::uint8_t>(high << 4 | low);
    at += 2;
    if (hyphens && hyphen_follows_byte(i)) {
      if (text[at] != '-') return std::nullopt;
      ++at;
    }
  }
  return id;
}

}  // namespace

std::optional<Uuid> uuid_from_text(std::string_view text) {
  constexpr std::string_view urn = "urn:uuid:";
  // Only the length picks the form; any other length matches none.
  switch (text.size()) {
    case 32:
      return parse_digits(text, false);
    case 36:
      return parse_digits(text, true);
    case 38:
      if (text.front() != '{' || text.back() != '}') return std::nullopt;
      // Drops the braces and parses the 36 characters between them.
      return parse_digits(text.substr(1, 36), true);
    case 45:
      // The prefix must match exactly, in lower case.
      if (!text.starts_with(urn)) return std::nullopt;
      return parse_digits(text.substr(urn.size()), true);
    default:
      return std::nullopt;
  }
}

}  // namespace nelvi::tasks
