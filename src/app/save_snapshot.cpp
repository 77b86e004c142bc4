#include "app/save_snapshot.hpp"

namespace nelvi::app {

tasks::SavedState save_snapshot(const LoadedState& state, const tasks::Timestamp& now) {
  return tasks::SavedState{
      .selected_theme = state.selected_theme,
      .timestamp = now,
      .input_value = state.input_value,
      .filter = state.filter,
      .tasks = tasks::clone_tasks(state.tasks),
  };
}

}  // namespace nelvi::app
