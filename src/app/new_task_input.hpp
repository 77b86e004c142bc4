#pragma once

#include <string>

#include "app/message.hpp"
#include "gui/element.hpp"

namespace nelvi::app {

// The new-task input as both pages show it: identifier "new-task", size 24,
// inner margin 15, text centred; edits send InputEdited, Enter sends AddTask.
gui::Element<Message> new_task_input(const std::string& value);

}  // namespace nelvi::app
