/*
 * Turns code points, editor state and the current filter into gui elements and styles that several
 * pages share. Every interactive element answers with a Message for the update loop. Icon glyphs
 * are encoded to UTF-8 before any text element sees them, because gui::Text carries its content as
 * a string.
 */
#include "app/builders.hpp"

#include "app/widget_ids.hpp"

namespace nelvi::app {

// The byte count comes from the code point's range: one below 0x80, two below 0x800, three below
// 0x10000, and four above that. For example, U+2191 (icon::up) is three bytes: 0xE0|0x2 = E2,
// 0x80|0x06 = 86, 0x80|0x11 = 91.
std::string utf8_of(char32_t c) {
  std::string out;
  if (c < 0x80) {
    out += static_cast<char>(c);
  } else if (c < 0x800) {
    out += static_cast<char>(0xC0 | (c >> 6));
    out += static_cast<char>(0x80 | (c & 0x3F));
  } else if (c < 0x10000) {
    out += static_cast<char>(0xE0 | (c >> 12));
    out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (c & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (c >> 18));
    out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (c & 0x3F));
  }
  return out;
}

gui::Text icon_text(char32_t code_point) {
  return {.content = utf8_of(code_point),
          .font = icon_font,
          .width = 20,
          .align_x = gui::Alignment::Center,
          .basic_shaping = true};
}

// Each keystroke sends the whole current text as InputEdited. Enter sends AddTask, which add_task
// ignores while that text is empty.
gui::Element<Message> new_task_input(const std::string& value) {
  return gui::text_input<Message>(
      {.id = new_task_input_id,
       .placeholder = "新任务...",
       .value = value,
       .size = 24,
       .padding = 15,
       .width = gui::fill,
       .align_x = gui::Alignment::Center},
      [](std::string text) { return Message(InputEdited{std::move(text)}); }, Message(AddTask{}));
}

gui::Element<Message> filter_button(const std::string& label, tasks::Filter filter, tasks::Filter current) {
  return gui::button<Message>(
      {.padding = 8, .role = filter == current ? gui::ButtonRole::Primary : gui::ButtonRole::Text},
      gui::text<Message>({.content = label}), Message(FilterSelected{filter}));
}

// A background shade is used as a text colour, so the empty-list message follows whichever theme
// is active.
gui::Color empty_message_text_style(const gui::Theme& theme) { return theme.strongest_background(); }

gui::ContainerStyle translucent_white_style(const gui::Theme&) {
  return {.background = gui::Color{1.0f, 1.0f, 1.0f, 0.6f}};
}

gui::Element<Message> repeat_type_radio(const std::string& label, tasks::RepeatType value,
                                        std::optional<tasks::RepeatType> current) {
  // selected compares against an optional, so while no repeat type is chosen, no radio shows as
  // selected.
  return gui::radio<Message>({.label = label, .selected = current == value},
                             Message(RepeatTypeSelected{value}));
}

}  // namespace nelvi::app
