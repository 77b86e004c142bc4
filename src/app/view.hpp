#pragma once

#include "app/app_state.hpp"
#include "app/message.hpp"
#include "gui/element.hpp"

namespace nelvi::app {

// The window's widget tree: the loading screen until the data file is read,
// then the open page (task editor, theme, donation, in this order) or the
// main page.
gui::Element<Message> view(const AppState& state);

gui::Element<Message> loading_screen();

}  // namespace nelvi::app
