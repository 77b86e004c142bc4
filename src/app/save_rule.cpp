#include "app/save_rule.hpp"

#include <string>

#include "app/save_snapshot.hpp"
#include "app/utc8_calendar.hpp"

namespace nelvi::app {
namespace {

gui::Command<Message> start_save(LoadedState& state, const Environment& env) {
  state.dirty = false;
  state.saving = true;
  // Once the window is closed nothing can wait behind the save, and the
  // program should end as soon as it is written.
  const tasks::SaveOptions options{.set_aside_existing = state.set_aside_pending, .pause = !state.closing};
  return env.save_command(save_snapshot(state, utc8_now(env.now())), options);
}

std::string failure_line(const tasks::SaveResult& result) {
  return "nelvi: could not save " + result.file.string() + ": " + result.reason;
}

std::string lost_line(const tasks::SaveResult& result) {
  return "nelvi: could not save " + result.file.string() + " before closing: " + result.reason +
         "; the changes since the last successful save are lost";
}

std::string set_aside_line(const tasks::SaveResult& result) {
  return "nelvi: " + result.file.string() + " could not be loaded, so it was kept as " +
         result.set_aside_to.string() + " before the first save";
}

}  // namespace

void note_save_finished(LoadedState& state, const tasks::SaveResult& result, const Environment& env) {
  state.saving = false;
  // Once kept aside, what could not be loaded is safe from the next write.
  if (!result.set_aside_to.empty()) {
    env.report(set_aside_line(result));
    state.set_aside_pending = false;
  }
  if (result.ok()) {
    state.set_aside_pending = false;
    state.last_save_failed = false;
    return;
  }
  // A failed save keeps set_aside_pending, so the broken file is still set
  // aside rather than written over by the next attempt.
  const bool last_try = state.closing && state.close_retry_used;
  // One line for a run of failures, not one a keystroke.
  if (last_try)
    env.report(lost_line(result));
  else if (!state.last_save_failed)
    env.report(failure_line(result));
  state.last_save_failed = true;
  if (state.closing && !state.close_retry_used) {
    state.close_retry_used = true;
    state.dirty = true;
  }
}

void note_close_requested(LoadedState& state) {
  state.closing = true;
  // A running save decides for itself when it reports.
  if (state.last_save_failed && !state.saving && !state.close_retry_used) {
    state.close_retry_used = true;
    state.dirty = true;
  }
}

gui::Command<Message> apply_save_rule(LoadedState& state, bool is_change, gui::Command<Message> follow_up,
                                      const Environment& env) {
  if (is_change) state.dirty = true;
  auto save = state.dirty && !state.saving ? start_save(state, env) : gui::Command<Message>::none();
  return gui::Command<Message>::batch({std::move(follow_up), std::move(save)});
}

}  // namespace nelvi::app
