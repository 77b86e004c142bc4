#include "tasks/json_string.hpp"

#include <array>

namespace nelvi::tasks {
namespace {

// What a byte becomes inside a string: 0 for itself, else the letter of its
// two-character escape, or 'u' for the six-character form.
constexpr auto escape_letter = [] {
  std::array<char, 256> table{};
  for (int c = 0; c < 0x20; ++c) table[c] = 'u';
  table['"'] = '"';
  table['\\'] = '\\';
  table['\b'] = 'b';
  table['\t'] = 't';
  table['\n'] = 'n';
  table['\f'] = 'f';
  table['\r'] = 'r';
  return table;
}();

}  // namespace

void put_json_string(TextBuffer& out, std::string_view text) {
  static constexpr char hex[] = "0123456789abcdef";
  out.put('"');
  std::size_t plain = 0;  // start of the run not yet copied
  for (std::size_t i = 0; i < text.size(); ++i) {
    const auto c = static_cast<unsigned char>(text[i]);
    const char letter = escape_letter[c];
    if (letter == 0) continue;
    out.put(text.substr(plain, i - plain));
    plain = i + 1;
    out.put('\\');
    out.put(letter);
    if (letter == 'u') {
      out.put("00");
      out.put(hex[c >> 4]);
      out.put(hex[c & 0x0f]);
    }
  }
  out.put(text.substr(plain));
  out.put('"');
}

void append_json_string(std::string& out, std::string_view text) {
  TextBuffer buffer(max_json_string_size(text.size()));
  put_json_string(buffer, text);
  out += std::move(buffer).take();
}

}  // namespace nelvi::tasks
