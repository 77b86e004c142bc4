#pragma once

#include <optional>

#include "app/app_state.hpp"
#include "app/environment.hpp"
#include "tasks/storage_results.hpp"

namespace nelvi::app {

// Where the donation images are looked for when no settings could be built.
inline constexpr const char* fallback_image_dir = "/opt/nelvi/image/";

// The loaded state made from the load's outcome: the settings' image
// directory, today's date choices, and the file's content after the daily
// reset, or the defaults when the load failed. No value when the program has
// been told to stop because there is no configuration home.
std::optional<LoadedState> state_from_load(tasks::LoadOutcome outcome, const Environment& env);

}  // namespace nelvi::app
