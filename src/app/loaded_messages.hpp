#pragma once

#include "app/app_state.hpp"
#include "app/environment.hpp"
#include "app/message.hpp"
#include "gui/command.hpp"

namespace nelvi::app {

// The change a message makes to the loaded state, and its own follow-up;
// the save rule comes after it.
gui::Command<Message> handle_loaded_message(LoadedState& state, Message message, const Environment& env);

}  // namespace nelvi::app
