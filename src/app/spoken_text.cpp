#include "app/spoken_text.hpp"

#include <algorithm>

#include "base/utf8.hpp"

namespace nelvi::app {
namespace {

bool is_control(unsigned char byte) { return byte < 0x20 || byte == 0x7F; }

}  // namespace

std::string spoken_excerpt(std::string_view text, std::size_t max_characters) {
  std::string out;
  out.reserve(std::min(text.size(), max_characters * 4 + 3));
  std::size_t characters = 0;
  while (!text.empty()) {
    if (characters == max_characters) {
      out += "…";
      break;
    }
    // A stray byte counts as one character; Qt shows it as a replacement.
    const std::size_t length = std::max<std::size_t>(base::utf8_sequence_length(text), 1);
    if (length == 1 && is_control(static_cast<unsigned char>(text.front())))
      out += ' ';  // a line break or tab inside a name would end it for some readers
    else
      out.append(text.substr(0, length));
    text.remove_prefix(length);
    ++characters;
  }
  return out;
}

}  // namespace nelvi::app
