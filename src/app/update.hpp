#pragma once

#include "app/app_state.hpp"
#include "app/environment.hpp"
#include "app/message.hpp"
#include "gui/command.hpp"

namespace nelvi::app {

// Handles one message in place and returns its follow-up command. Every
// change to the state comes through here but a picker's typed text, which the
// backend writes into its ComboState's shared cell. While loading, everything
// but the load result is dropped; once loaded, every message but StateSaved
// counts as a change and may start a save.
gui::Command<Message> update(AppState& state, Message message, const Environment& env);

// The same with the real clock, settings, files and save task.
gui::Command<Message> update(AppState& state, Message message);

}  // namespace nelvi::app
