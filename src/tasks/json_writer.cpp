/*
 * Pretty-prints JSON into a caller's string with a two-space indent. `level_` counts open brackets
 * and `first_` tells whether the next element needs a comma: `open` writes the bracket and resets
 * `first_`, `element` writes the comma and a new indented line, and `close` steps back a level
 * before its new line. `key` calls `element` itself, but scalar writers add no separator, so an
 * array value needs `element` first. `close` always starts a new line, so an empty container comes
 * out as "{" and "}" on two lines; `empty_array` gives "[]".
 */
#include "tasks/json_writer.hpp"

#include <array>

#include "tasks/digits.hpp"

namespace nelvi::tasks {

namespace {

// Bytes that a JSON string cannot hold as themselves.
constexpr auto needs_escape = [] {
  std::array<bool, 256> table{};
  for (int c = 0; c < 0x20; ++c) table[c] = true;
  table['"'] = table['\\'] = true;
  return table;
}();

}  // namespace

void append_json_string(std::string& out, std::string_view text) {
  static constexpr char hex[] = "0123456789abcdef";
  out.push_back('"');
  std::size_t plain = 0;  // start of the run not yet copied
  for (std::size_t i = 0; i < text.size(); ++i) {
    const auto c = static_cast<unsigned char>(text[i]);
    if (!needs_escape[c]) continue;
    // Copies the run of plain bytes before the escaped one in one append.
    out.append(text.data() + plain, i - plain);
    plain = i + 1;
    out.push_back('\\');
    switch (c) {
      case '"': out.push_back('"'); break;
      case '\\': out.push_back('\\'); break;
      case '\b': out.push_back('b'); break;
      case '\t': out.push_back('t'); break;
      case '\n': out.push_back('n'); break;
      case '\f': out.push_back('f'); break;
      case '\r': out.push_back('r'); break;
      default:
        out.append("u00");
        out.push_back(hex[c >> 4]);
        out.push_back(hex[c & 0x0f]);
    }
  }
  out.append(text.data() + plain, text.size() - plain);
  out.push_back('"');
}

void JsonWriter::new_line() {
  out_.push_back('\n');
  out_.append(static_cast<std::size_t>(level_) * 2, ' ');
}

void JsonWriter::element() {
  if (!first_) out_.push_back(',');
  first_ = false;
  new_line();
}

void JsonWriter::open(char bracket) {
  out_.push_back(bracket);
  ++level_;
  first_ = true;
}

void JsonWriter::close(char bracket) {
  --level_;
  new_line();
  out_.push_back(bracket);
  first_ = false;
}

void JsonWriter::key(std::string_view name) {
  element();
  append_json_string(out_, name);
  out_.append(": ");
}

void JsonWriter::string(std::string_view text) { append_json_string(out_, text); }

void JsonWriter::boolean(bool value) { out_.append(value ? "true" : "false"); }

void JsonWriter::unsigned_number(unsigned long long value) { detail::append_unsigned(out_, value); }

void JsonWriter::empty_array() { out_.append("[]"); }

}  // namespace nelvi::tasks
