/*
 * Builds a filter button that shows in the primary role when its filter is the current one, and
 * sends FilterSelected with its own filter when pressed.
 */
#include "app/filter_button.hpp"

namespace nelvi::app {

gui::Element<Message> filter_button(const std::string& label, tasks::Filter filter, tasks::Filter current) {
  return gui::button<Message>(
      {.padding = 8, .role = filter == current ? gui::ButtonRole::Primary : gui::ButtonRole::Text},
      gui::text<Message>({.content = label}), Message(FilterSelected{filter}));
}

}  // namespace nelvi::app
