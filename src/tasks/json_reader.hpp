#pragma once

#include <bit>
#include <concepts>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace nelvi::tasks {

// A strict pull reader of JSON tokens over one text. The record readers
// ask for the token they expect next; every call skips white space first.
// A false or empty result means the text does not fit, and the reader is
// then left where it stopped.
class JsonReader {
 public:
  static constexpr int end_of_text = -1;

  explicit JsonReader(std::string_view text) : pos_(text.data()), end_(text.data() + text.size()) {}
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

// A pretty-printed file puts a line feed and an indent of spaces before
// most tokens; sixteen bytes are tested at once where SSE2 is there. Kept
// in the header so that it inlines into the record readers.
inline void JsonReader::skip_white_space_slowly() {
  const char* p = pos_;
#if defined(__SSE2__)
  const __m128i space = _mm_set1_epi8(' ');
  const __m128i line_feed = _mm_set1_epi8('\n');
  while (end_ - p >= 16) {
    const __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
    const __m128i indentation = _mm_or_si128(_mm_cmpeq_epi8(bytes, space), _mm_cmpeq_epi8(bytes, line_feed));
    const auto other = static_cast<unsigned>(~_mm_movemask_epi8(indentation)) & 0xFFFFu;
    if (other == 0) {
      p += 16;
      continue;
    }
    p += std::countr_zero(other);
    if (*p != '\r' && *p != '\t') {
      pos_ = p;
      return;
    }
    ++p;
  }
#endif
  while (p != end_ && (*p == ' ' || *p == '\n' || *p == '\r' || *p == '\t')) ++p;
  pos_ = p;
}

}  // namespace nelvi::tasks
