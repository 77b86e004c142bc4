#pragma once

#include <cstdint>
#include <string>

#include "app/message.hpp"
#include "gui/element.hpp"
#include "tasks/task.hpp"

namespace nelvi::app {

// The row of `task` at `position` in the full list, in the form its edit
// state asks for. Its messages still need the position (see main_page).
gui::Element<TaskMessage> task_row(const tasks::Task& task, std::uint64_t position);

// "1.Buy milk", or "🎉1.Buy milk" once completed.
std::string row_label(const tasks::Task& task, std::uint64_t position);

}  // namespace nelvi::app
