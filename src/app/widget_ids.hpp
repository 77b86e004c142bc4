#pragma once

#include <cstdint>
#include <string>

#include "app/message.hpp"
#include "gui/command.hpp"

namespace nelvi::app {

// The new-task input of the main page and of the task-editor page.
inline constexpr const char* new_task_input_id = "new-task";

// The text input of the row at `position` in the full task list.
inline std::string task_input_id(std::uint64_t position) { return "task-" + std::to_string(position); }

inline gui::Command<Message> focus_new_task_input() {
  return gui::Command<Message>::focus(new_task_input_id);
}

}  // namespace nelvi::app
