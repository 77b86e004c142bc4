#pragma once

#include <concepts>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace nelvi::tasks {

// A strict pull reader of JSON tokens over one text. The record readers
// ask for the token they expect next; every call skips white space first.
// A false or empty result means the text does not fit, and the reader is
// then left where it stopped.
class JsonReader {
 public:
  static constexpr int end_of_text = -1;

  explicit JsonReader(std::string_view text)
      : pos_(text.data()), end_(text.data() + text.size()) {}
  // The reader keeps pointers into the text, so it must outlive the reader.
  template <class T>
    requires std::same_as<T, std::string>
  explicit JsonReader(T&&) = delete;

  // The next byte after white space, or `end_of_text`.
  int peek() {
    skip_white_space();
    return pos_ == end_ ? end_of_text : static_cast<unsigned char>(*pos_);
  }
  // Consumes `c` when it comes next.
  bool consume(char c) {
    if (peek() != static_cast<unsigned char>(c)) return false;
    ++pos_;
    return true;
  }
  // Bytes not read yet.
  std::size_t remaining() const { return static_cast<std::size_t>(end_ - pos_); }
  // True when nothing but white space is left.
  bool at_end() { return peek() == end_of_text; }

  // A string with its escapes decoded. A lone surrogate escape refuses it.
  // The view points into the text or into a buffer reused by the next call.
  std::optional<std::string_view> string();
  // A member's key and the colon after it.
  std::optional<std::string_view> key();
  // Consumes the key `name` and its colon when they come next, written
  // without escapes; otherwise reads nothing. `name` must be plain ASCII
  // with nothing to escape.
  bool consume_key(std::string_view name);
  // The text of a number, checked against the JSON number grammar.
  std::optional<std::string_view> number();
  // A number written as digits only, with no sign, fraction or exponent,
  // and at most `max`.
  std::optional<std::uint32_t> unsigned_integer(std::uint32_t max);
  std::optional<bool> boolean();
  bool null();

  // After "[" or "{" was consumed: true when another element or member
  // follows (consuming the comma between them), false when the closing
  // bracket was consumed, no value when neither comes next.
  std::optional<bool> next_item(char close, bool first) {
    const int c = peek();
    if (c == static_cast<unsigned char>(close)) {
      ++pos_;
      return false;
    }
    if (first) return true;
    if (c != ',') return std::nullopt;
    ++pos_;
    return true;
  }

  // Checks one whole value of any kind and keeps nothing of it. Open
  // brackets are kept on a stack of their own, so depth costs no call stack.
  bool skip_value();

 private:
  // Every white space byte is at most ' ', so most calls end at the test.
  void skip_white_space() {
    if (pos_ != end_ && static_cast<unsigned char>(*pos_) > ' ') return;
    skip_white_space_slowly();
  }
  void skip_white_space_slowly();
  bool decode_escapes(const char* start, const char* stop_at);
  bool append_unicode_escape();
  bool skip_string();
  bool skip_scalar();
  bool literal(std::string_view word);

  const char* pos_;
  const char* end_;
  std::string buffer_;
  std::vector<char> open_;
};

}  // namespace nelvi::tasks
