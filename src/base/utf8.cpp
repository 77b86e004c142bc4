/*
 * Checks and writes UTF-8. first_invalid_utf8 alternates between skipping ASCII runs and checking
 * one multi-byte sequence, stopping at the first byte that starts no well-formed sequence.
 * is_valid_utf8 and utf8_sequence_length reuse the same checks, while append_utf8 and utf8_of
 * encode one code point.
 */
#include "base/utf8.hpp"

#include <cstdint>
#include <cstring>

namespace nelvi::base {
namespace {

bool is_continuation(unsigned char byte) { return (byte & 0xC0) == 0x80; }

// Skips a run of ASCII eight bytes at a time; data files are mostly ASCII.
std::size_t skip_ascii(const unsigned char* data, std::size_t size, std::size_t i) {
  // A block is all ASCII when none of its eight bytes has the top bit set; memcpy reads it with no
  // alignment demand.
  constexpr std::uint64_t kHighBits = 0x8080808080808080ULL;
  while (i + 8 <= size) {
    std::uint64_t block;
    std::memcpy(&block, data + i, sizeof block);
    if ((block & kHighBits) != 0) break;
    i += 8;
  }
  while (i < size && data[i] < 0x80) ++i;
  return i;
}

// The length of the well-formed sequence starting at `i`, 0 when there is
// none. The second byte's range rules out overlongs, surrogates and values
// above U+10FFFF (the table of well-formed sequences in Unicode ch. 3).
std::size_t sequence_length(const unsigned char* data, std::size_t size, std::size_t i) {
  unsigned char lead = data[i];
  std::size_t length;
  unsigned char second_min = 0x80;
  unsigned char second_max = 0xBF;
  // C0 and C1 could only start overlong two-byte forms, so two-byte leads begin at C2; leads
  // 80..C1 and F5..FF fall to the final branch and give 0.
  if (lead >= 0xC2 && lead <= 0xDF) {
    length = 2;
  } else if (lead >= 0xE0 && lead <= 0xEF) {
    length = 3;
    if (lead == 0xE0) second_min = 0xA0;
    if (lead == 0xED) second_max = 0x9F;
  } else if (lead >= 0xF0 && lead <= 0xF4) {
    length = 4;
    if (lead == 0xF0) second_min = 0x90;
    if (lead == 0xF4) second_max = 0x8F;
  } else {
    return 0;
  }
  // Catches truncation: a lone E4 as the last byte leaves size - i = 1, less than 3, so 0.
  if (size - i < length) return 0;
  if (data[i + 1] < second_min || data[i + 1] > second_max) return 0;
  for (std::size_t k = 2; k < length; ++k) {
    if (!is_continuation(data[i + k])) return 0;
  }
  return length;
}

}  // namespace

std::optional<std::size_t> first_invalid_utf8(std::string_view text) {
  const auto* data = reinterpret_cast<const unsigned char*>(text.data());
  const std::size_t size = text.size();
  std::size_t i = 0;
  while (true) {
    i = skip_ascii(data, size, i);
    if (i == size) return std::nullopt;
    std::size_t length = sequence_length(data, size, i);
    // The offset is that of the lead byte of the bad sequence, not of the continuation byte that
    // failed.
    if (length == 0) return i;
    i += length;
  }
}

bool is_valid_utf8(std::string_view text) { return !first_invalid_utf8(text).has_value(); }

std::size_t utf8_sequence_length(std::string_view text) {
  if (text.empty()) return 0;
  const auto* data = reinterpret_cast<const unsigned char*>(text.data());
  // Empty text gives 0, the same as an invalid start.
  return data[0] < 0x80 ? 1 : sequence_length(data, text.size(), 0);
}

// U+00E9 gives 0xC0 | (0xE9 >> 6) = C3, then 0x80 | (0xE9 & 0x3F) = A9.
void append_utf8(std::string& out, char32_t c) {
  if (c < 0x80) {
    out.push_back(static_cast<char>(c));
  } else if (c < 0x800) {
    out.push_back(static_cast<char>(0xC0 | (c >> 6)));
    out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
  } else if (c < 0x10000) {
    out.push_back(static_cast<char>(0xE0 | (c >> 12)));
    out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
  } else {
    out.push_back(static_cast<char>(0xF0 | (c >> 18)));
    out.push_back(static_cast<char>(0x80 | ((c >> 12) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
  }
}

std::string utf8_of(char32_t code_point) {
  std::string out;
  append_utf8(out, code_point);
  return out;
}

}  // namespace nelvi::base
