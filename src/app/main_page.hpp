#pragma once

#include <string>

#include "app/app_state.hpp"
#include "app/message.hpp"
#include "gui/element.hpp"

namespace nelvi::app {

// The header, the custom-task button, the controls row and the task list.
gui::Element<Message> main_page(const LoadedState& state);

// The counter above the list; it counts the whole list, whatever the filter.
std::string counter_text(const tasks::TaskList& tasks);

// The message shown when the filter leaves no row.
std::string empty_list_message(tasks::Filter filter);

bool is_visible(const tasks::Task& task, tasks::Filter filter);

}  // namespace nelvi::app
