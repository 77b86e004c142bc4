#include "tasks/task.hpp"

namespace nelvi::tasks {

// Every field is a value type, so the copy constructor is already deep.
TaskList clone_tasks(const TaskList& tasks) { return TaskList(tasks); }

}  // namespace nelvi::tasks
