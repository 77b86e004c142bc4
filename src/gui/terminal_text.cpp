#include "gui/terminal_text.hpp"

#include <cstdio>

#include "base/utf8.hpp"

namespace nelvi::gui {
namespace {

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
    const std::size_t length = base::utf8_sequence_length(text);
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
