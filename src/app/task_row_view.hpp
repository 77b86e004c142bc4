#pragma once

#include <cstdint>
#include <string>

#include "app/message.hpp"
#include "gui/element.hpp"
#include "tasks/task.hpp"

namespace nelvi::app {

// Everything a task's row shows: equal inputs give the same row.
struct RowInputs {
  std::string description;
  bool completed = false;
  tasks::TaskEditState edit_state = tasks::TaskEditState::Normal;
  std::uint64_t position = 0;
  friend bool operator==(const RowInputs&, const RowInputs&) = default;
};

RowInputs row_inputs(const tasks::Task& task, std::uint64_t position);

// The row of `task` at `position` in the full list, in the form its edit
// state asks for. Its messages still need the position (see main_page).
gui::Element<TaskMessage> task_row(const RowInputs& row);
gui::Element<TaskMessage> task_row(const tasks::Task& task, std::uint64_t position);

// "1.Buy milk", or "🎉1.Buy milk" once completed.
std::string row_label(const tasks::Task& task, std::uint64_t position);

}  // namespace nelvi::app
