#include "gui/terminal_text.hpp"

#include <cstdint>
#include <cstdio>

namespace nelvi::gui {
namespace {

// The length of the well-formed UTF-8 sequence at the start of `text`, or 0.
std::size_t sequence_length(std::string_view text) {
  const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(text[i]); };
  const unsigned char lead = byte(0);
  std::size_t length = 0;
  std::uint32_t min = 0;
  if (lead < 0x80) return 1;
  if (lead >= 0xC2 && lead <= 0xDF)
    length = 2, min = 0x80;
  else if (lead >= 0xE0 && lead <= 0xEF)
    length = 3, min = 0x800;
  else if (lead >= 0xF0 && lead <= 0xF4)
    length = 4, min = 0x10000;
  else
    return 0;
  if (text.size() < length) return 0;
  std::uint32_t value = lead & (0x7F >> length);
  for (std::size_t i = 1; i < length; ++i) {
    if ((byte(i) & 0xC0) != 0x80) return 0;
    value = (value << 6) | (byte(i) & 0x3F);
  }
  if (value < min || value > 0x10FFFF || (value >= 0xD800 && value <= 0xDFFF)) return 0;
  return length;
}

void append_hex(std::string& out, const char* format, unsigned value) {
  char buffer[8];
  std::snprintf(buffer, sizeof buffer, format, value);
  out += buffer;
}

}  // namespace

std::string terminal_text(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  while (!text.empty()) {
    const auto lead = static_cast<unsigned char>(text[0]);
    const std::size_t length = sequence_length(text);
    if (length == 0) {
      append_hex(out, "\\x%02x", lead);
      text.remove_prefix(1);
      continue;
    }
    if (lead == '\n')
      out += "\\n";
    else if (lead == '\r')
      out += "\\r";
    else if (lead == '\t')
      out += "\\t";
    else if (lead < 0x20 || lead == 0x7F)
      append_hex(out, "\\x%02x", lead);
    // U+0080..U+009F, the C1 controls: C2 80 .. C2 9F.
    else if (lead == 0xC2 && static_cast<unsigned char>(text[1]) < 0xA0)
      append_hex(out, "\\u%04x", static_cast<unsigned char>(text[1]));
    else
      out.append(text.substr(0, length));
    text.remove_prefix(length);
  }
  return out;
}

}  // namespace nelvi::gui
