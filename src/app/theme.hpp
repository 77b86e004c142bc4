#pragma once

#include "app/app_state.hpp"
#include "gui/theme.hpp"
#include "tasks/theme_choice.hpp"

namespace nelvi::app {

// The window layer's built-in theme of a stored choice.
gui::ThemeName theme_name(tasks::ThemeChoice choice);

// Light while loading, whatever the file holds; then the selected theme.
gui::Theme theme(const AppState& state);

}  // namespace nelvi::app
