#include "app/save_rule.hpp"

#include "app/local_time.hpp"
#include "app/save_snapshot.hpp"

namespace nelvi::app {
namespace {

gui::Task<Message> start_save(LoadedState& state, const Environment& env) {
  state.dirty = false;
  state.saving = true;
  const tasks::SaveOptions options{.set_aside_existing = state.set_aside_pending};
  return env.save_task(save_snapshot(state, local_now(env.now())), options);
}

}  // namespace

void note_save_finished(LoadedState& state, const tasks::SaveResult& result) {
  state.saving = false;
  // A failed save keeps the flag, so the broken file is still set aside
  // rather than written over by the next attempt.
  if (result.ok()) state.set_aside_pending = false;
}

gui::Task<Message> apply_save_rule(LoadedState& state, bool is_change, gui::Task<Message> follow_up,
                                   const Environment& env) {
  if (is_change) state.dirty = true;
  auto save = state.dirty && !state.saving ? start_save(state, env) : gui::Task<Message>::none();
  return gui::Task<Message>::batch({std::move(follow_up), std::move(save)});
}

}  // namespace nelvi::app
