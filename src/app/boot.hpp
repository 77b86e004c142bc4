#pragma once

#include <utility>

#include "app/app_state.hpp"
#include "app/message.hpp"
#include "gui/task.hpp"

namespace nelvi::app {

// The loop's start: the state Loading and the one load of the data file,
// whose outcome arrives as StateLoaded.
std::pair<AppState, gui::Task<Message>> boot();

}  // namespace nelvi::app
