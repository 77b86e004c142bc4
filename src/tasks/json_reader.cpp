/*
 * Implements the parts of JsonReader that read strings, keys, numbers and literals straight from
 * the byte range [pos_, end_), advancing pos_ past whatever they accept. A string without escapes
 * comes back as a view into the input. One with escapes is decoded into buffer_, so its view lasts
 * only until the next escaped string is read. skip_value walks any nested value without recursion,
 * keeping the expected closing brackets on the open_ stack. Finding the end of a plain run uses a
 * table of stop bytes, sixteen bytes at a time with SSE2.
 */
#include "tasks/json_reader.hpp"

#include <array>
#include <bit>
#include <cstdint>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "base/utf8.hpp"

namespace nelvi::tasks {
namespace {

// Bytes that end a plain run inside a string: the quotation mark, the
// backslash and the control characters that must be escaped.
constexpr std::array<bool, 256> make_string_stops() {
  // Bytes 0x00..0x1F are flagged along with the quote and backslash. Bytes 0x80 and above are not
  // stops, so UTF-8 sequences pass through as plain runs.
  std::array<bool, 256> stops{};
  for (int c = 0; c < 0x20; ++c) stops[static_cast<std::size_t>(c)] = true;
  stops['"'] = true;
  stops['\\'] = true;
  return stops;
}
constexpr auto string_stops = make_string_stops();

bool is_stop(char c) { return string_stops[static_cast<unsigned char>(c)]; }

// The first stop byte in [p, end), or `end`; sixteen bytes at a time
// where SSE2 is there.
const char* find_stop(const char* p, const char* end) {
#if defined(__SSE2__)
  const __m128i quote = _mm_set1_epi8('"');
  const __m128i backslash = _mm_set1_epi8('\\');
  const __m128i below_space = _mm_set1_epi8(0x1F);
  // Only whole 16-byte blocks are loaded here. A tail shorter than 16 bytes goes to the byte loop
  // below, so no load reads past end.
  while (end - p >= 16) {
    const __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
    // Unsigned bytes <= 0x1F are those whose minimum with 0x1F is themselves.
    const __m128i control = _mm_cmpeq_epi8(_mm_min_epu8(bytes, below_space), bytes);
    const __m128i stops =
        _mm_or_si128(control, _mm_or_si128(_mm_cmpeq_epi8(bytes, quote), _mm_cmpeq_epi8(bytes, backslash)));
    // movemask puts each byte's top bit into one mask bit, so countr_zero gives the offset of the
    // first stop. For example, mask 0b1000 means p + 3.
    const auto mask = static_cast<unsigned>(_mm_movemask_epi8(stops));
    if (mask != 0) return p + std::countr_zero(mask);
    p += 16;
  }
#endif
  while (p != end && !is_stop(*p)) ++p;
  return p;
}

bool is_digit(char c) { return c >= '0' && c <= '9'; }

int hex_value(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// Four hexadecimal digits at `p`, or -1.
int hex4(const char* p) {
  // The caller must make sure four bytes are readable at p.
  int value = 0;
  for (int i = 0; i < 4; ++i) {
    const int digit = hex_value(p[i]);
    if (digit < 0) return -1;
    value = value * 16 + digit;
  }
  return value;
}

template <class Word>
Word load(const char* p) {
  Word word;
  std::memcpy(&word, p, sizeof word);
  return word;
}

// Compares short runs with two overlapping loads instead of a call.
bool same_bytes(const char* a, const char* b, std::size_t n) {
  // For 8..16 bytes, the two 8-byte loads overlap and together cover every byte; n = 10 compares
  // bytes 0..7 and 2..9.
  if (n >= 8 && n <= 16)
    return load<std::uint64_t>(a) == load<std::uint64_t>(b) &&
           load<std::uint64_t>(a + n - 8) == load<std::uint64_t>(b + n - 8);
  if (n >= 4 && n < 8)
    return load<std::uint32_t>(a) == load<std::uint32_t>(b) &&
           load<std::uint32_t>(a + n - 4) == load<std::uint32_t>(b + n - 4);
  return std::memcmp(a, b, n) == 0;
}

}  // namespace

std::optional<std::string_view> JsonReader::string() {
  if (!consume('"')) return std::nullopt;
  const char* start = pos_;
  pos_ = find_stop(pos_, end_);
  // A string that reaches the end of input without a stop byte is unterminated and fails.
  if (pos_ == end_) return std::nullopt;
  // With no escape before the closing quote, the view points into the input and nothing is copied.
  if (*pos_ == '"') {
    const std::string_view plain(start, static_cast<std::size_t>(pos_ - start));
    ++pos_;
    return plain;
  }
  // The plain prefix before the first backslash is copied into buffer_, and decoding continues
  // from pos_.
  if (!decode_escapes(start, pos_)) return std::nullopt;
  return std::string_view(buffer_);
}

// Continues a string at its first stop byte, decoding into `buffer_`.
bool JsonReader::decode_escapes(const char* start, const char* stop_at) {
  buffer_.assign(start, stop_at);
  while (pos_ != end_) {
    const char c = *pos_;
    if (c == '"') {
      ++pos_;
      return true;
    }
    if (c != '\\') {
      // A raw control character inside a string is invalid and fails.
      if (static_cast<unsigned char>(c) < 0x20) return false;
      const char* run = pos_;
      pos_ = find_stop(pos_, end_);
      buffer_.append(run, pos_);
      continue;
    }
    // A backslash needs at least one byte after it.
    if (end_ - pos_ < 2) return false;
    const char escaped = pos_[1];
    pos_ += 2;
    switch (escaped) {
      case '"':
        buffer_.push_back('"');
        break;
      case '\\':
        buffer_.push_back('\\');
        break;
      case '/':
        buffer_.push_back('/');
        break;
      case 'b':
        buffer_.push_back('\b');
        break;
      case 'f':
        buffer_.push_back('\f');
        break;
      case 'n':
        buffer_.push_back('\n');
        break;
      case 'r':
        buffer_.push_back('\r');
        break;
      case 't':
        buffer_.push_back('\t');
        break;
      case 'u':
        if (!append_unicode_escape()) return false;
        break;
      default:
        return false;
    }
  }
  // Running out of input before the closing quote fails.
  return false;
}

// The four digits after "\u"; a high surrogate must be followed at once by
// the escape of a low one, and the pair becomes one character.
bool JsonReader::append_unicode_escape() {
  if (end_ - pos_ < 4) return false;
  const int unit = hex4(pos_);
  if (unit < 0) return false;
  pos_ += 4;
  // A lone low surrogate fails. Any unit outside D800..DFFF is a character on its own.
  if (unit >= 0xDC00 && unit <= 0xDFFF) return false;
  if (unit < 0xD800 || unit > 0xDBFF) {
    base::append_utf8(buffer_, static_cast<std::uint32_t>(unit));
    return true;
  }
  if (end_ - pos_ < 6 || pos_[0] != '\\' || pos_[1] != 'u') return false;
  const int low = hex4(pos_ + 2);
  if (low < 0xDC00 || low > 0xDFFF) return false;
  pos_ += 6;
  const auto cp = 0x10000 + ((static_cast<std::uint32_t>(unit) - 0xD800) << 10) +
                  (static_cast<std::uint32_t>(low) - 0xDC00);
  base::append_utf8(buffer_, cp);
  return true;
}

// A string checked for its syntax only: surrogates are not paired here,
// since nothing of a skipped string is kept.
bool JsonReader::skip_string() {
  if (!consume('"')) return false;
  while (pos_ != end_) {
    pos_ = find_stop(pos_, end_);
    if (pos_ == end_) return false;
    const char c = *pos_++;
    if (c == '"') return true;
    // The only stops that are not control bytes are the quote and backslash, so any other byte
    // reaching here is a control byte and fails.
    if (c != '\\') return false;
    if (pos_ == end_) return false;
    switch (*pos_++) {
      case '"':
      case '\\':
      case '/':
      case 'b':
      case 'f':
      case 'n':
      case 'r':
      case 't':
        break;
      case 'u':
        if (end_ - pos_ < 4 || hex4(pos_) < 0) return false;
        pos_ += 4;
        break;
      default:
        return false;
    }
  }
  return false;
}

std::optional<std::string_view> JsonReader::key() {
  auto name = string();
  if (!name || !consume(':')) return std::nullopt;
  return name;
}

bool JsonReader::consume_key(std::string_view name) {
  skip_white_space();
  // The key is matched by its raw bytes only, so an escaped spelling of the same name is not
  // recognised.
  const std::size_t quoted = name.size() + 2;
  if (remaining() < quoted || pos_[0] != '"' || pos_[quoted - 1] != '"' ||
      !same_bytes(pos_ + 1, name.data(), name.size()))
    return false;
  const char* after_name = pos_ + quoted;
  pos_ = after_name;
  if (consume(':')) return true;
  // Rewinds to the opening quote, so the caller can try another name or read the key with key().
  pos_ = after_name - quoted;
  return false;
}

std::optional<std::string_view> JsonReader::number() {
  skip_white_space();
  const char* start = pos_;
  if (pos_ != end_ && *pos_ == '-') ++pos_;
  if (pos_ == end_) return std::nullopt;
  // A leading zero ends the integer part, so "012" returns "0" and leaves "12" for the caller to
  // find.
  if (*pos_ == '0') {
    ++pos_;
  } else if (is_digit(*pos_)) {
    while (pos_ != end_ && is_digit(*pos_)) ++pos_;
  } else {
    return std::nullopt;
  }
  if (pos_ != end_ && *pos_ == '.') {
    ++pos_;
    // Digits are required after a decimal point and after an exponent, so "1." and "1e" fail.
    if (pos_ == end_ || !is_digit(*pos_)) return std::nullopt;
    while (pos_ != end_ && is_digit(*pos_)) ++pos_;
  }
  if (pos_ != end_ && (*pos_ == 'e' || *pos_ == 'E')) {
    ++pos_;
    if (pos_ != end_ && (*pos_ == '+' || *pos_ == '-')) ++pos_;
    if (pos_ == end_ || !is_digit(*pos_)) return std::nullopt;
    while (pos_ != end_ && is_digit(*pos_)) ++pos_;
  }
  // The number's text is returned unconverted.
  return std::string_view(start, static_cast<std::size_t>(pos_ - start));
}

std::optional<std::uint32_t> JsonReader::unsigned_integer(std::uint32_t max) {
  skip_white_space();
  if (pos_ == end_ || !is_digit(*pos_)) return std::nullopt;
  std::uint64_t value = 0;
  if (*pos_ == '0') {
    ++pos_;  // no further digits may follow a leading zero
  } else {
    while (pos_ != end_ && is_digit(*pos_)) {
      value = value * 10 + static_cast<std::uint64_t>(*pos_++ - '0');
      // The limit is checked after each digit, so the 64-bit value never exceeds a 32-bit max·10 +
      // 9 and cannot overflow.
      if (value > max) return std::nullopt;
    }
  }
  // Fractions, exponents and digits after a leading zero fail, for example "07" or "3.0". A minus
  // sign fails earlier, since the first byte must be a digit.
  if (pos_ != end_ && (*pos_ == '.' || *pos_ == 'e' || *pos_ == 'E' || is_digit(*pos_))) return std::nullopt;
  return static_cast<std::uint32_t>(value);
}

bool JsonReader::literal(std::string_view word) {
  skip_white_space();
  if (static_cast<std::size_t>(end_ - pos_) < word.size()) return false;
  // Only the word's own bytes are checked, so on "nullx" this accepts "null" and leaves "x".
  if (std::string_view(pos_, word.size()) != word) return false;
  pos_ += word.size();
  return true;
}

std::optional<bool> JsonReader::boolean() {
  const int c = peek();
  if (c == 't' && literal("true")) return true;
  if (c == 'f' && literal("false")) return false;
  return std::nullopt;
}

bool JsonReader::null() { return literal("null"); }

bool JsonReader::skip_scalar() {
  switch (peek()) {
    case '"':
      return skip_string();
    case 't':
      return literal("true");
    case 'f':
      return literal("false");
    case 'n':
      return literal("null");
    default:
      // Anything else, including a stray closer or the end of input, is tried as a number and
      // fails there.
      return number().has_value();
  }
}

// For example, {"a":[1,{}]}: "{" pushes '}' and reads "a":, "[" pushes ']', 1 is skipped, ","
// leads to "{}" (complete at once), then ']' and '}' pop, and the empty stack ends the walk.
bool JsonReader::skip_value() {
  // Cleared first, so closers left behind by an earlier failed skip cannot leak into this one.
  open_.clear();
  for (;;) {
    // A value is expected here.
    const int c = peek();
    if (c == '{' || c == '[') {
      ++pos_;
      const char close = c == '{' ? '}' : ']';
      if (consume(close)) {
        // An empty container is a complete value.
      } else {
        open_.push_back(close);
        // In an object, the first member's key and colon are read at once, so the loop resumes at
        // that member's value.
        if (close == '}' && (!skip_string() || !consume(':'))) return false;
        continue;
      }
    } else if (!skip_scalar()) {
      return false;
    }
    // A value is complete: close what it completes, then find the next.
    for (;;) {
      if (open_.empty()) return true;
      const int next = peek();
      if (next == static_cast<unsigned char>(open_.back())) {
        ++pos_;
        open_.pop_back();
        continue;
      }
      // After a complete value, only a comma or the expected closer may follow. A trailing comma
      // as in "[1,]" fails, because the next pass then expects a value.
      if (next != ',') return false;
      ++pos_;
      if (open_.back() == '}' && (!skip_string() || !consume(':'))) return false;
      break;
    }
  }
}

}  // namespace nelvi::tasks
