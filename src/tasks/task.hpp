#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "tasks/day_set.hpp"
#include "tasks/repeat_type.hpp"
#include "tasks/time_of_day.hpp"
#include "tasks/uuid.hpp"

namespace nelvi::tasks {

// Whether a task's row shows the task or an editor for it. Never stored.
enum class TaskEditState { Normal, Editing };

// One to-do item. The first eleven fields are stored, in this order.
struct Task {
  Uuid id;
  std::string description;
  bool completed = false;
  bool is_repeat = false;
  RepeatType repeat_type = RepeatType::week;
  TimeOfDay remind_time;
  TimeOfDay limited_time;
  std::uint16_t exec_day = 0;
  DaySet days_of_week;
  DaySet days_of_month;
  std::uint16_t day_of_year = 0;
  TaskEditState edit_state = TaskEditState::Normal;

  friend bool operator==(const Task&, const Task&) = default;
};

using TaskList = std::vector<Task>;

// A deep copy that shares nothing with `tasks`.
TaskList clone_tasks(const TaskList& tasks);

}  // namespace nelvi::tasks
