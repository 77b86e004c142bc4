#include "gui/terminal_text.hpp"

#include <gtest/gtest.h>

namespace nelvi::gui {
namespace {

TEST(TerminalText, ControlCharactersBidiControlsAndBrokenBytesBecomeVisibleEscapes) {
  struct Case {
    const char* name;
    std::string in;
    std::string out;
  };
  const Case cases[] = {
      {"plain text", "/home/u/.local/share/nelvi/nelvi.json", "/home/u/.local/share/nelvi/nelvi.json"},
      {"Chinese text and a backslash", "奈维\\待办", "奈维\\待办"},
      {"a line break, a return and a tab", "a\nb\rc\td", "a\\nb\\rc\\td"},
      {"an escape sequence", "/home/\x1b[31mred", "/home/\\x1b[31mred"},
      {"a NUL and DEL", std::string("a\0b\x7f", 4), "a\\x00b\\x7f"},
      {"a C1 control (CSI) as UTF-8",
       "a\xc2\x9b"
       "31m",
       "a\\u009b31m"},
      {"U+00A0 is no control",
       "a\xc2\xa0"
       "b",
       "a\xc2\xa0"
       "b"},
      {"a lone CSI byte",
       "a\x9b"
       "31m",
       "a\\x9b31m"},
      {"a cut sequence at the end", "ab\xe5\xa5", "ab\\xe5\\xa5"},
      {"an overlong form", "\xc0\xaf", "\\xc0\\xaf"},
      {"a surrogate", "\xed\xa0\x80", "\\xed\\xa0\\x80"},
      {"four-byte UTF-8", "\xf0\x9f\x8e\x89", "\xf0\x9f\x8e\x89"},
      {"a right-to-left override in a path", "/home/u/\xe2\x80\xaegnp.sh", "/home/u/\\u202egnp.sh"},
      {"the Arabic letter mark", "a\xd8\x9c", "a\\u061c"},
      {"the two marks", "\xe2\x80\x8e\xe2\x80\x8f", "\\u200e\\u200f"},
      {"the first embedding and the pop",
       "\xe2\x80\xaa"
       "a\xe2\x80\xac",
       "\\u202aa\\u202c"},
      {"the first and last isolate", "\xe2\x81\xa6\xe2\x81\xa9", "\\u2066\\u2069"},
      {"their neighbours are kept: zero width joiner, narrow no-break space, U+2065",
       "\xe2\x80\x8d\xe2\x80\xaf\xe2\x81\xa5", "\xe2\x80\x8d\xe2\x80\xaf\xe2\x81\xa5"},
  };
  // Each case's name is printed with its failure, so a broken row can be found in the table.
  for (const auto& c : cases) EXPECT_EQ(terminal_text(c.in), c.out) << c.name;
}

}  // namespace
}  // namespace nelvi::gui
