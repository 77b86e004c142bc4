#pragma once

#include <string>

#include "app/app_state.hpp"

namespace nelvi::app {

// The window title; "*" follows the name while a change waits for its save
// or the last save failed.
std::string title(const AppState& state);

}  // namespace nelvi::app
