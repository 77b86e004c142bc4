#pragma once

#include <optional>

#include "tasks/filter.hpp"
#include "tasks/json_reader.hpp"
#include "tasks/repeat_type.hpp"
#include "tasks/task.hpp"
#include "tasks/theme_choice.hpp"

namespace nelvi::tasks {

// The parts of the data file's reader that read one value each from
// `reader`; no value means the text is refused.

// An array of tasks, each an object or an array of its eleven values.
std::optional<TaskList> read_task_list(JsonReader& reader);

// An enumeration as its stored name, or as {"name": null}.
std::optional<RepeatType> read_repeat_type(JsonReader& reader);
std::optional<Filter> read_filter(JsonReader& reader);
std::optional<ThemeChoice> read_theme_choice(JsonReader& reader);

}  // namespace nelvi::tasks
