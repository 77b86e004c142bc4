/*
 * Builds the text properties for one icon glyph: its code point encoded as UTF-8, set in the icon
 * font.
 */
#include "app/icon.hpp"

#include "base/utf8.hpp"

namespace nelvi::app {

gui::Text icon_text(char32_t code_point) {
  return {.content = base::utf8_of(code_point),
          .font = icon_font,
          .width = 20,
          .align_x = gui::Alignment::Center,
          .basic_shaping = true};
}

}  // namespace nelvi::app
