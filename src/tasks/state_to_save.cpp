/*
 * Builds one save's snapshot from a loaded state, moving its input text in and freezing its task
 * list into shared const storage.
 */
#include "tasks/state_to_save.hpp"

namespace nelvi::tasks {

StateToSave StateToSave::of(SavedState state) {
  return StateToSave{
      .selected_theme = state.selected_theme,
      .timestamp = state.timestamp,
      .input_value = std::move(state.input_value),
      .filter = state.filter,
      .tasks = std::make_shared<const FrozenTasks>(std::move(state.tasks)),
  };
}

}  // namespace nelvi::tasks
