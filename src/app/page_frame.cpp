/*
 * Wraps a page column in the shared frame, and makes the primary-role confirming button that pages
 * use.
 */
#include "app/page_frame.hpp"

#include <utility>
#include <vector>

#include "app/page_styles.hpp"

namespace nelvi::app {
namespace {

// A full-width, zero-height container that shows nothing itself; it exists so the column's spacing
// puts a gap above the page.
gui::Element<Message> strip() {
  return gui::container<Message>({.width = gui::fill, .height = 0, .style = translucent_white_style},
                                 gui::space<Message>({.width = gui::fill, .height = 0}));
}

}  // namespace

gui::Element<Message> page_frame(gui::Element<Message> page_column, gui::Length width) {
  std::vector<gui::Element<Message>> children;
  children.reserve(2);
  children.push_back(strip());
  // The width given applies only to this inner container; the outer container and column centre it
  // in the window.
  children.push_back(gui::container<Message>({.width = width}, std::move(page_column)));
  return gui::container<Message>(
      {.width = gui::fill,
       .height = gui::fill,
       .align_x = gui::Alignment::Center,
       .align_y = gui::Alignment::Center},
      gui::column<Message>(
          {.spacing = 20, .width = gui::fill, .height = gui::fill, .align_x = gui::Alignment::Center},
          std::move(children)));
}

// The label is the button's only content, with no icon, and its padding is left at the default.
gui::Element<Message> page_button(const char* label, Message on_press) {
  return gui::button<Message>({.role = gui::ButtonRole::Primary}, gui::text<Message>({.content = label}),
                              std::move(on_press));
}

}  // namespace nelvi::app
