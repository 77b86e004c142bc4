#pragma once

#include "app/app_state.hpp"
#include "tasks/saved_state.hpp"
#include "tasks/timestamp.hpp"

namespace nelvi::app {

// What a save writes: the four stored fields, stamped with `now`.
tasks::SavedState save_snapshot(const LoadedState& state, const tasks::Timestamp& now);

}  // namespace nelvi::app
