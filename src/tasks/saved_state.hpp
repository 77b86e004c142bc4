#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "tasks/filter.hpp"
#include "tasks/task.hpp"
#include "tasks/theme_choice.hpp"
#include "tasks/timestamp.hpp"

namespace nelvi::tasks {

// The content of the data file.
struct SavedState {
  ThemeChoice selected_theme = ThemeChoice::Light;
  Timestamp timestamp;
  std::string input_value;
  Filter filter = Filter::All;
  TaskList tasks;

  friend bool operator==(const SavedState&, const SavedState&) = default;
};

// The data file's exact text; no value when the timestamp's offset has a
// seconds part, which has no written form.
std::optional<std::string> saved_state_to_json(const SavedState& state);

// The value of the data file's "tasks" member for `tasks`, from its opening
// bracket to its closing one, at the indentation the file gives it.
std::string tasks_json(const TaskList& tasks);

// The state the text holds, or no value when the text is refused.
std::optional<SavedState> saved_state_from_json(std::string_view text);

}  // namespace nelvi::tasks
