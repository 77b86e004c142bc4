#pragma once

#include <string>

#include "gui/element.hpp"

// The icon font and its glyphs.
namespace nelvi::app {

inline constexpr const char* icon_font = "nelvi-icons";

// Code points of the icon font's glyphs.
namespace icon {
inline constexpr char32_t plus = U'\u002B';
inline constexpr char32_t up = U'\u2191';
inline constexpr char32_t down = U'\u2193';
inline constexpr char32_t cog = U'\u2699';
inline constexpr char32_t pencil = U'\u270E';
inline constexpr char32_t thumbs_up = U'\uF164';
inline constexpr char32_t trash = U'\uF1F8';
}  // namespace icon

// One glyph of the icon font, centred in 20 px. No size of its own: the
// caller sets one or the default applies.
gui::Text icon_text(char32_t code_point);

template <class Msg>
gui::Element<Msg> icon_element(char32_t code_point, float size = gui::default_text_size) {
  gui::Text props = icon_text(code_point);
  props.size = size;
  return gui::text<Msg>(std::move(props));
}

}  // namespace nelvi::app
