#pragma once

#include "app/message.hpp"
#include "gui/element.hpp"

namespace nelvi::app {

// The frame every page other than the main page shares: a full-window column
// headed by an invisible strip that, with the column's spacing, starts the
// page 20 below the top edge. `width` is the page container's width.
gui::Element<Message> page_frame(gui::Element<Message> page_column, gui::Length width);

// The confirming button of a page: default margin, primary role.
gui::Element<Message> page_button(const char* label, Message on_press);

}  // namespace nelvi::app
