#pragma once

#include <utility>

#include "app/app_state.hpp"
#include "app/message.hpp"
#include "gui/command.hpp"

namespace nelvi::app {

// The loop's start: the state Loading and the one load of the data file,
// whose outcome arrives as StateLoaded.
std::pair<AppState, gui::Command<Message>> boot();

}  // namespace nelvi::app
