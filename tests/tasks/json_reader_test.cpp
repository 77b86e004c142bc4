/*
 * Tests JsonReader in several groups: string decoding to UTF-8, the number grammar, syntax
 * checking by skip_value, what counts as white space, finding special bytes at every offset, and
 * unsigned integers under a limit. The read_string helper accepts only text that is exactly one
 * string value, and at_end is used throughout to tell a complete parse from one that stopped
 * early.
 */
#include "tasks/json_reader.hpp"

#include <gtest/gtest.h>

namespace nelvi::tasks {
namespace {

// Trailing text after the string makes the result nullopt, so a case passes only if the whole
// input is one string.
std::optional<std::string> read_string(std::string_view text) {
  JsonReader reader(text);
  const auto value = reader.string();
  if (!value || !reader.at_end()) return std::nullopt;
  // The string is copied because the view may point into the reader's own buffer, which ends with
  // the reader.
  return std::string(*value);
}

TEST(JsonReaderString, DecodesEscapesToUtf8) {
  struct Case {
    std::string_view text;
    std::string_view expected;
  };
  using namespace std::string_view_literals;
  for (const auto& c : {
           Case{R"("plain")", "plain"}, Case{R"("")", ""}, Case{R"("\"\\\/\b\f\n\r\t")", "\"\\/\b\f\n\r\t"},
           Case{R"("\u00e9\u5468")", "é周"}, Case{R"("\uD83D\uDE00 x")", "\xF0\x9F\x98\x80 x"},
           Case{R"("a\u0000b")", "a\0b"sv}, Case{R"("\u001B\u007f")", "\x1b\x7f"},
           Case{"\"\xE5\x91\xA8\"", "周"},  // raw UTF-8 is passed through
       }) {
    EXPECT_EQ(read_string(c.text), std::string(c.expected)) << c.text;
  }
}

TEST(JsonReaderString, RefusesBadEscapesControlsAndLoneSurrogates) {
  for (std::string_view text : {R"("\x")", R"("\u12")", R"("\u12G4")", R"("\U0041")", R"("\)", "\"a\tb\"",
                                "\"a\nb\"", R"("abc)", R"("\uD83D")", R"("\uDE00")", R"("\uD83Dx")",
                                R"("\uD83D\u0041")", R"("\uD83D\uD83D")", R"("\uD83D\n")", "'single'"}) {
    EXPECT_EQ(read_string(text), std::nullopt) << text;
  }
  // The explicit length of 5 keeps the raw NUL byte inside the view.
  EXPECT_EQ(read_string(std::string_view("\"a\0b\"", 5)), std::nullopt);
}

TEST(JsonReaderString, BufferedViewStaysValidUntilTheNextString) {
  // Escapes make the reader decode into a buffer, so first is checked before the next string()
  // call reuses it.
  JsonReader reader(R"(["\u0041", "\u0042"])");
  ASSERT_TRUE(reader.consume('['));
  const auto first = reader.string();
  ASSERT_TRUE(first);
  EXPECT_EQ(*first, "A");
  ASSERT_EQ(reader.next_item(']', false), true);
  EXPECT_EQ(reader.string(), "B");
}

TEST(JsonReaderNumber, FollowsTheGrammar) {
  for (std::string_view text :
       {"0", "-0", "12", "-12.5", "0.0e0", "1E+9", "1e-9", "123456789012345678901234567890"}) {
    JsonReader reader(text);
    EXPECT_EQ(reader.number(), text);
    EXPECT_TRUE(reader.at_end()) << text;
  }
  for (std::string_view text : {"", "-", "+1", ".5", "1.", "1e", "1e+", "--1", "Infinity", "NaN", "0x1"}) {
    JsonReader reader(text);
    const auto number = reader.number();
    // Each of these either fails or stops before the end of the input.
    EXPECT_FALSE(number && reader.at_end()) << text;
  }
  JsonReader leading_zero("01");
  // For "01" the reader takes only the leading zero and leaves "1" unread.
  EXPECT_EQ(leading_zero.number(), "0");
  EXPECT_FALSE(leading_zero.at_end());
}

TEST(JsonReaderSkip, ChecksSyntaxOfAnyValue) {
  for (std::string_view text :
       {"null", "true", "false", "-1.5e3", R"("\uD800")", "[]", "{}", R"([1, "a", {"k": [null, {}]}, [[]]])",
        R"({"a": 1, "a": 2})", " [ 1 , 2 ] "}) {
    JsonReader reader(text);
    EXPECT_TRUE(reader.skip_value() && reader.at_end()) << text;
  }
  for (std::string_view text :
       {"",      "nul",       "tru",      "True",  "[1,]",    "[,1]",       "{\"a\":1,}", "{,}",
        "[1 2]", "{\"a\" 1}", "{\"a\":}", "{1:2}", "{a:1}",   "[}",         "{]",         "[",
        "{",     "{\"a\":1",  "[[]",      "]",     "\"\\q\"", "[\"a\tb\"]", "/*c*/1",     "[\f1]"}) {
    JsonReader reader(text);
    EXPECT_FALSE(reader.skip_value() && reader.at_end()) << text;
  }
}

TEST(JsonReaderWhiteSpace, OnlyTheFourJsonCharacters) {
  EXPECT_TRUE(JsonReader(" \t\r\n").at_end());
  // Form feed, vertical tab, no-break space and the byte order mark are not skipped as white
  // space.
  for (std::string_view text : {"\f", "\v", "\xC2\xA0", "\xEF\xBB\xBF"}) {
    EXPECT_FALSE(JsonReader(text).at_end()) << text;
  }
}

}  // namespace
}  // namespace nelvi::tasks

namespace nelvi::tasks {
namespace {

// The scanners test many bytes at once; a special byte must be found at
// every offset inside and across those blocks.
TEST(JsonReaderScanning, FindsSpecialBytesAtEveryOffset) {
  // Every position from 0 to 39 is tried, so a special byte falls at each place within and across
  // several blocks.
  for (std::size_t offset = 0; offset < 40; ++offset) {
    const std::string run(offset, 'a');
    SCOPED_TRACE("offset " + std::to_string(offset));
    EXPECT_EQ(read_string("\"" + run + "\""), run);
    EXPECT_EQ(read_string("\"" + run + "\\n" + run + "\""), run + "\n" + run);
    // Raw control bytes, including NUL, are refused wherever they fall.
    for (const char raw : {'\x01', '\x1F', '\0'}) {
      EXPECT_EQ(read_string("\"" + run + raw + "\""), std::nullopt);
    }
    // Space, DEL and bytes at 0x80 and above pass through unchanged.
    for (const char plain : {'\x20', '\x7F', '\x80', '\xFF'}) {
      EXPECT_EQ(read_string("\"" + run + plain + run + "\""), run + plain + run);
    }
    const std::string indent(offset, ' ');
    for (const std::string& space : {indent, "\n" + indent, indent + "\r\n" + indent, "\t" + indent + "\t"}) {
      const std::string text = space + "1" + space;
      JsonReader reader(text);
      // The limit 9 covers the value 1; the point is that the surrounding white space is skipped
      // at every offset.
      EXPECT_EQ(reader.unsigned_integer(9), 1u);
      EXPECT_TRUE(reader.at_end());
    }
    const std::string vertical = indent + "\v1";
    JsonReader vertical_tab(vertical);
    // The vertical tab is not skipped, so peek must not reach the digit.
    EXPECT_NE(vertical_tab.peek(), '1');
  }
}

TEST(JsonReaderUnsigned, DigitsOnlyWithinTheLimit) {
  struct Case {
    std::string_view text;
    std::optional<std::uint32_t> expected;
  };
  // The limit is inclusive: 65535 is accepted and 65536 refused. Signs (even "-0"), fractions,
  // exponents, leading zeros, quoted digits and empty input are refused.
  for (const auto& c : {Case{"0", 0u}, Case{"65535", 65535u}, Case{"65536", std::nullopt},
                        Case{"99999999999999999999999", std::nullopt}, Case{"-0", std::nullopt},
                        Case{"-1", std::nullopt}, Case{"1.0", std::nullopt}, Case{"1e1", std::nullopt},
                        Case{"1E1", std::nullopt}, Case{"01", std::nullopt}, Case{"00", std::nullopt},
                        Case{"\"1\"", std::nullopt}, Case{"", std::nullopt}}) {
    JsonReader reader(c.text);
    EXPECT_EQ(reader.unsigned_integer(65535), c.expected) << c.text;
  }
}

}  // namespace
}  // namespace nelvi::tasks
