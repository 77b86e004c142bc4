#include "app/save_snapshot.hpp"

namespace nelvi::app {

tasks::StateToSave save_snapshot(LoadedState& state, const tasks::Timestamp& now) {
  // Compared in full rather than by revision: a stale copy here would be a
  // lost change on disk, and the walk costs little beside the save.
  if (!state.frozen_tasks || state.frozen_tasks->tasks() != state.tasks)
    state.frozen_tasks = std::make_shared<const tasks::FrozenTasks>(tasks::clone_tasks(state.tasks));
  return tasks::StateToSave{
      .selected_theme = state.selected_theme,
      .timestamp = now,
      .input_value = state.input_value,
      .filter = state.filter,
      .tasks = state.frozen_tasks,
  };
}

}  // namespace nelvi::app
