#pragma once

#include <string>

#include "app/message.hpp"
#include "gui/element.hpp"
#include "tasks/filter.hpp"

namespace nelvi::app {

// Primary when `filter` is the current one, else the text role.
gui::Element<Message> filter_button(const std::string& label, tasks::Filter filter, tasks::Filter current);

}  // namespace nelvi::app
