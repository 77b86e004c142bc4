#pragma once

#include "app/app_state.hpp"
#include "tasks/state_to_save.hpp"
#include "tasks/timestamp.hpp"

namespace nelvi::app {

// What a save writes: the four stored fields, stamped with `now`. The task
// list is copied only when it differs from the copy the last save took, so
// the saves made while the user types share one copy and its JSON.
tasks::StateToSave save_snapshot(LoadedState& state, const tasks::Timestamp& now);

}  // namespace nelvi::app
