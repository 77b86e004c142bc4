/*
 * These tests are tables for the UTF-8 helpers. is_valid_utf8 must accept the first and last code
 * point of each encoded length, and refuse overlong forms, surrogates, values above U+10FFFF, bad
 * lead bytes, and truncated or missing continuations. first_invalid_utf8 must report the exact
 * offset of a bad byte anywhere in a 24-byte string. utf8_of must write each boundary code point
 * as its expected bytes, and the output must pass the validity check.
 */
#include "base/utf8.hpp"

#include <gtest/gtest.h>

#include <string>

namespace nelvi::base {
namespace {

struct Case {
  const char* name;
  std::string bytes;
  bool valid;
};

// Each case is named by its code point or its fault. The last two put a bad byte just after a
// 16-byte ASCII run and inside one.
const Case kCases[] = {
    {"empty", "", true},
    {"ascii", "plain text {}", true},
    {"U+007F", "\x7f", true},
    {"U+0080", "\xc2\x80", true},
    {"U+07FF", "\xdf\xbf", true},
    {"U+0800", "\xe0\xa0\x80", true},
    {"chinese", "写周报", true},
    {"U+D7FF", "\xed\x9f\xbf", true},
    {"U+E000", "\xee\x80\x80", true},
    {"U+FFFF", "\xef\xbf\xbf", true},
    {"U+10000", "\xf0\x90\x80\x80", true},
    {"U+10FFFF", "\xf4\x8f\xbf\xbf", true},
    {"lone continuation", "\x80", false},
    {"overlong two bytes C0", "\xc0\xaf", false},
    {"overlong two bytes C1", "\xc1\xbf", false},
    {"overlong three bytes", "\xe0\x9f\xbf", false},
    {"overlong four bytes", "\xf0\x8f\xbf\xbf", false},
    {"surrogate D800", "\xed\xa0\x80", false},
    {"surrogate DFFF", "\xed\xbf\xbf", false},
    {"above U+10FFFF", "\xf4\x90\x80\x80", false},
    {"lead F5", "\xf5\x80\x80\x80", false},
    {"lead FF", "\xff", false},
    {"truncated at the end", "ok \xe5\x86", false},
    {"missing continuation", "\xe5\x86z", false},
    {"continuation after ascii block", "0123456789abcdef\x80", false},
    {"bad byte inside an ascii block",
     "0123\xff"
     "56789abcdef",
     false},
};

TEST(Utf8Check, AcceptsWellFormedAndRefusesEverythingElse) {
  for (const auto& c : kCases) {
    EXPECT_EQ(is_valid_utf8(c.bytes), c.valid) << c.name;
  }
}

TEST(Utf8Check, FindsABadByteAtAnyOffset) {
  for (std::size_t at = 0; at < 24; ++at) {
    std::string text(24, 'a');
    // That byte is invalid in every position, and the other bytes are ASCII, so the first invalid
    // offset must equal the one written.
    text[at] = '\xfe';
    EXPECT_FALSE(is_valid_utf8(text)) << at;
    EXPECT_EQ(first_invalid_utf8(text), at);
  }
}

TEST(Utf8Encode, WritesEachLengthUpToItsLastCodePoint) {
  const struct {
    char32_t code_point;
    std::string bytes;
  } cases[] = {
      {U'\0', std::string(1, '\0')},
      {U'\u007F', "\x7f"},
      {U'\u0080', "\xc2\x80"},
      {U'\u07FF', "\xdf\xbf"},
      {U'\u0800', "\xe0\xa0\x80"},
      {U'\u2699', "\xe2\x9a\x99"},
      {U'\uFFFF', "\xef\xbf\xbf"},
      {U'\U00010000', "\xf0\x90\x80\x80"},
      {U'\U0010FFFF', "\xf4\x8f\xbf\xbf"},
  };
  for (const auto& c : cases) {
    // The cast makes a failure message print the code point as a number.
    EXPECT_EQ(utf8_of(c.code_point), c.bytes) << static_cast<std::uint32_t>(c.code_point);
    EXPECT_TRUE(is_valid_utf8(utf8_of(c.code_point)));
  }
}

}  // namespace
}  // namespace nelvi::base
