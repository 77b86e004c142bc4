#pragma once

#include <mutex>
#include <string>

#include "tasks/task.hpp"

namespace nelvi::tasks {

// A copy of the task list that no longer changes, shared by every save
// made while the list stays the same. Its JSON is written once, by the
// first save that asks, on whichever thread that save runs.
class FrozenTasks {
 public:
  explicit FrozenTasks(TaskList tasks) : tasks_(std::move(tasks)) {}

  const TaskList& tasks() const { return tasks_; }
  // The value of the data file's "tasks" member, as `tasks_json` writes it.
  const std::string& json() const;

 private:
  TaskList tasks_;
  mutable std::once_flag json_written_;
  mutable std::string json_;
};

}  // namespace nelvi::tasks
