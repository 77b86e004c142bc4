#pragma once

#include <cstdint>

#include "app/message.hpp"
#include "gui/command.hpp"
#include "tasks/task.hpp"

namespace nelvi::app {

// Handles one row's message on the task at `index` in the full list. An
// index that names no task changes nothing and has no follow-up.
gui::Command<Message> handle_task_message(tasks::TaskList& tasks, std::uint64_t index, TaskMessage message);

}  // namespace nelvi::app
