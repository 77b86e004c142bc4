#pragma once

#include <optional>
#include <string>

#include "app/message.hpp"
#include "gui/element.hpp"
#include "tasks/filter.hpp"
#include "tasks/repeat_type.hpp"

// Small builders that several pages share.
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

// The new-task input as both pages show it: identifier "new-task", size 24,
// inner margin 15, text centred; edits send InputEdited, Enter sends AddTask.
gui::Element<Message> new_task_input(const std::string& value);

// Primary when `filter` is the current one, else the text role.
gui::Element<Message> filter_button(const std::string& label, tasks::Filter filter, tasks::Filter current);

// The colour of the empty-list message: the theme's strongest background shade.
gui::Color empty_message_text_style(const gui::Theme& theme);

// White at 60 % opacity, no border, no shadow; the same in every theme.
gui::ContainerStyle translucent_white_style(const gui::Theme& theme);

gui::Element<Message> repeat_type_radio(const std::string& label, tasks::RepeatType value,
                                        std::optional<tasks::RepeatType> current);

// The UTF-8 form of one code point.
std::string utf8_of(char32_t code_point);

}  // namespace nelvi::app
