#include "settings/nesting_guard.hpp"

#include <vector>

namespace nelvi::settings {
namespace {

// Walks the text byte by byte and keeps the line and the column (counted in
// code points) of the current byte.
class Cursor {
 public:
  explicit Cursor(std::string_view text) : text_(text) {}

  bool at_end() const { return pos_ >= text_.size(); }
  char peek() const { return text_[pos_]; }
  bool looking_at(std::string_view s) const { return text_.substr(pos_).starts_with(s); }
  TextPosition position() const { return position_; }

  void advance() {
    const char c = text_[pos_++];
    if (c == '\n') {
      ++position_.line;
      position_.column = 1;
    } else if (at_end() || (static_cast<unsigned char>(peek()) & 0xC0) != 0x80) {
      ++position_.column;
    }
  }

  void advance(std::size_t count) {
    for (std::size_t i = 0; i < count && !at_end(); ++i) advance();
  }

 private:
  std::string_view text_;
  std::size_t pos_ = 0;
  TextPosition position_{1, 1};
};

// Skips one string of any of the four forms. An unterminated one-line
// string stops before the line's end; the TOML reader reports it.
void skip_string(Cursor& cursor, char quote) {
  const std::string triple(3, quote);
  const bool escapes = quote == '"';
  if (cursor.looking_at(triple)) {
    cursor.advance(3);
    while (!cursor.at_end()) {
      if (escapes && cursor.peek() == '\\') {
        cursor.advance(2);
      } else if (cursor.looking_at(triple)) {
        cursor.advance(3);
        // Up to two quotes right before the closing ones belong to the text.
        for (int extra = 0; extra < 2 && !cursor.at_end() && cursor.peek() == quote; ++extra) {
          cursor.advance();
        }
        return;
      } else {
        cursor.advance();
      }
    }
    return;
  }
  cursor.advance();
  while (!cursor.at_end() && cursor.peek() != '\n') {
    const char c = cursor.peek();
    cursor.advance();
    if (c == quote) return;
    if (escapes && c == '\\' && !cursor.at_end() && cursor.peek() != '\n') cursor.advance();
  }
}

void skip_comment(Cursor& cursor) {
  while (!cursor.at_end() && cursor.peek() != '\n') cursor.advance();
}

// Counts the levels on the current path: the section's header, every open
// bracket with the key dots before it, and the dots of the key being read.
class NestingCounter {
 public:
  explicit NestingCounter(int limit) : limit_(limit) {}

  bool too_deep() const { return depth() > limit_; }

  void new_line() {
    reset_key();
    statement_start_ = true;
  }
  void token() { statement_start_ = false; }
  void separator() { reset_key(); }
  void equals() {
    key_dots_ = dots_;
    dots_ = 0;
  }
  void dot() {
    ++dots_;
    if (in_header()) ++header_dots_;
  }

  void open(char bracket) {
    const bool header = bracket == '[' && open_.empty() && statement_start_;
    statement_start_ = false;
    if (header) {
      section_levels_ = 0;
      header_dots_ = 0;
    }
    const int levels = 1 + key_dots_;
    open_.push_back({levels, header});
    open_levels_ += levels;
    reset_key();
  }

  void close() {
    if (open_.empty()) return;  // unbalanced; the TOML reader reports it
    const Open closed = open_.back();
    open_.pop_back();
    open_levels_ -= closed.levels;
    if (closed.header) section_levels_ = header_dots_ + 1;
    reset_key();
  }

 private:
  struct Open {
    int levels;
    bool header;
  };

  bool in_header() const { return !open_.empty() && open_.front().header; }
  int depth() const { return (in_header() ? 0 : section_levels_) + open_levels_ + dots_; }
  void reset_key() {
    dots_ = 0;
    key_dots_ = 0;
  }

  int limit_;
  std::vector<Open> open_;
  int open_levels_ = 0;
  int section_levels_ = 0;
  int header_dots_ = 0;
  int dots_ = 0;
  int key_dots_ = 0;
  bool statement_start_ = true;
};

void step(Cursor& cursor, NestingCounter& counter) {
  const char c = cursor.peek();
  switch (c) {
    case '#':
      skip_comment(cursor);
      return;
    case '"':
    case '\'':
      counter.token();
      skip_string(cursor, c);
      return;
    case '\n':
      counter.new_line();
      break;
    case '.':
      counter.dot();
      break;
    case '=':
      counter.equals();
      break;
    case ',':
      counter.separator();
      break;
    case '[':
    case '{':
      counter.open(c);
      break;
    case ']':
    case '}':
      counter.close();
      break;
    case ' ':
    case '\t':
    case '\r':
      break;
    default:
      counter.token();
      break;
  }
  cursor.advance();
}

}  // namespace

std::optional<NestingViolation> find_excess_nesting(std::string_view text, int limit) {
  Cursor cursor(text);
  NestingCounter counter(limit);
  while (!cursor.at_end()) {
    const TextPosition here = cursor.position();
    step(cursor, counter);
    if (counter.too_deep()) {
      return NestingViolation{
          here, "tables, keys or arrays nested deeper than " + std::to_string(limit) + " levels"};
    }
  }
  return std::nullopt;
}

}  // namespace nelvi::settings
