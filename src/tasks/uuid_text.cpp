#include "tasks/uuid_text.hpp"

namespace nelvi::tasks {
namespace {

int hex_digit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

bool hyphen_follows_byte(std::size_t index) {
  return index == 3 || index == 5 || index == 7 || index == 9;
}

// 32 digits, with a hyphen after bytes 4, 6, 8 and 10 when `hyphens`.
std::optional<Uuid> parse_digits(std::string_view text, bool hyphens) {
  Uuid id;
  std::size_t at = 0;
  for (std::size_t i = 0; i < id.bytes.size(); ++i) {
    const int high = hex_digit(text[at]);
    const int low = hex_digit(text[at + 1]);
    if (high < 0 || low < 0) return std::nullopt;
    id.bytes[i] = static_cast<std::uint8_t>(high * 16 + low);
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
  switch (text.size()) {
    case 32: return parse_digits(text, false);
    case 36: return parse_digits(text, true);
    case 38:
      if (text.front() != '{' || text.back() != '}') return std::nullopt;
      return parse_digits(text.substr(1, 36), true);
    case 45:
      if (!text.starts_with(urn)) return std::nullopt;
      return parse_digits(text.substr(urn.size()), true);
    default: return std::nullopt;
  }
}

}  // namespace nelvi::tasks
