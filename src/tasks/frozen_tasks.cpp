/*
 * Renders the frozen task list to JSON once, even across threads.
 */
#include "tasks/frozen_tasks.hpp"

#include "tasks/saved_state.hpp"

namespace nelvi::tasks {

const std::string& FrozenTasks::json() const {
  std::call_once(json_written_, [this] { json_ = tasks_json(tasks_); });
  return json_;
}

}  // namespace nelvi::tasks
