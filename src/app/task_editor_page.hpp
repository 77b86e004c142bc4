#pragma once

#include "app/app_state.hpp"
#include "app/message.hpp"
#include "gui/element.hpp"

namespace nelvi::app {

// The new-task input with the repeat, execution-date and reminder choices
// that the next task takes, and "取消" / "确定".
gui::Element<Message> task_editor_page(const LoadedState& state);

}  // namespace nelvi::app
