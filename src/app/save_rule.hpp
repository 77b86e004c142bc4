#pragma once

#include "app/app_state.hpp"
#include "app/environment.hpp"
#include "app/message.hpp"
#include "gui/command.hpp"

namespace nelvi::app {

// A save has reported: another may start. Only a successful one has dealt
// with a data file that failed to load. The first failure after a success
// is reported on standard error; once the window is closed a failure is
// tried once more, and a second one is reported as lost work.
void note_save_finished(LoadedState& state, const tasks::SaveResult& result, const Environment& env);

// The window was closed: if the last save failed, it is tried once more.
void note_close_requested(LoadedState& state);

// Runs after every message handled once loaded. A change marks the state
// dirty; a dirty state with no save running starts one. Returns the
// message's own follow-up, then the save task (or nothing).
gui::Command<Message> apply_save_rule(LoadedState& state, bool is_change, gui::Command<Message> follow_up,
                                      const Environment& env);

}  // namespace nelvi::app
