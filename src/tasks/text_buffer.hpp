#pragma once

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>

namespace nelvi::tasks {

// A string written through a cursor. The writer makes room for a bounded
// piece with `make_room` and then writes it without further checks, which
// keeps per-byte work to plain stores.
class TextBuffer {
 public:
  explicit TextBuffer(std::size_t expected) { text_.resize(expected); }

  void make_room(std::size_t bytes) {
    if (used_ + bytes > text_.size()) text_.resize(std::max(text_.size() * 2, used_ + bytes));
  }

  void put(char c) { text_[used_++] = c; }
  void put(std::string_view s) {
    std::memcpy(text_.data() + used_, s.data(), s.size());
    used_ += s.size();
  }
  void put_spaces(std::size_t n) {
    std::memset(text_.data() + used_, ' ', n);
    used_ += n;
  }
  // `n` digits of `value`, zero-filled on the left.
  void put_fixed(std::uint64_t value, int n) {
    for (int i = n - 1; i >= 0; --i) {
      text_[used_ + static_cast<std::size_t>(i)] = static_cast<char>('0' + value % 10);
      value /= 10;
    }
    used_ += static_cast<std::size_t>(n);
  }
  // "hh:mm:ss".
  void put_clock(std::uint8_t hour, std::uint8_t minute, std::uint8_t second) {
    put_fixed(hour, 2);
    put(':');
    put_fixed(minute, 2);
    put(':');
    put_fixed(second, 2);
  }
  // `value` in decimal without leading zeros.
  void put_unsigned(std::uint64_t value) {
    char digits[20];
    int n = 0;
    do {
      digits[n++] = static_cast<char>('0' + value % 10);
      value /= 10;
    } while (value != 0);
    while (n > 0) text_[used_++] = digits[--n];
  }

  std::string take() && {
    text_.resize(used_);
    return std::move(text_);
  }

 private:
  std::string text_;
  std::size_t used_ = 0;
};

}  // namespace nelvi::tasks
