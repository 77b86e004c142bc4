#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "tasks/filter.hpp"
#include "tasks/frozen_tasks.hpp"
#include "tasks/saved_state.hpp"
#include "tasks/theme_choice.hpp"
#include "tasks/timestamp.hpp"

namespace nelvi::tasks {

// What one save writes: the data file's content, with a task list that is
// shared with the other saves rather than copied for each.
struct StateToSave {
  ThemeChoice selected_theme = ThemeChoice::Light;
  Timestamp timestamp;
  std::string input_value;
  Filter filter = Filter::All;
  std::shared_ptr<const FrozenTasks> tasks;  // never null

  // `state` with its task list frozen.
  static StateToSave of(SavedState state);
};

// The data file's text before the tasks; no value when the timestamp's
// offset has a seconds part, which has no written form. The whole text is
// this, then `tasks->json()`, then `data_file_tail`.
std::optional<std::string> data_file_head(const StateToSave& state);

inline constexpr std::string_view data_file_tail = "\n}";

}  // namespace nelvi::tasks
