#pragma once

#include <string>
#include <string_view>

namespace nelvi::gui {

// `text` made safe for one line on a terminal: line breaks, tabs, escape
// and every other control character (C0, DEL, C1) and the bidirectional
// controls (U+061C, U+200E, U+200F, U+202A..U+202E, U+2066..U+2069) become
// visible escapes such as \n, \t, \x1b, \u009b or \u202e, and bytes that
// are not UTF-8 become \xNN. Everything else, backslashes included, is kept
// as it is.
std::string terminal_text(std::string_view text);

}  // namespace nelvi::gui
