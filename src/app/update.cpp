#include "app/update.hpp"

#include <utility>

#include "app/loaded_messages.hpp"
#include "app/save_rule.hpp"
#include "app/state_from_load.hpp"
#include "app/widget_ids.hpp"

namespace nelvi::app {
namespace {

// Loading the file starts no save: the first change once loaded writes it.
gui::Command<Message> update_loading(AppState& state, Message message, const Environment& env) {
  auto* loaded = std::get_if<StateLoaded>(&message);
  if (!loaded) return focus_new_task_input();
  auto loaded_state = state_from_load(std::move(loaded->result), env);
  if (!loaded_state) return gui::Command<Message>::none();
  state = Loaded{std::move(*loaded_state)};
  return focus_new_task_input();
}

// Messages that never touch the task list; any other one may, and moves
// the list's revision on. Typing into the new-task input is the one that
// matters: it must not cost a walk of the list.
bool leaves_tasks_alone(const Message& message) {
  return std::holds_alternative<InputEdited>(message) || std::holds_alternative<StateSaved>(message) ||
         std::holds_alternative<CloseRequested>(message);
}

gui::Command<Message> update_loaded(LoadedState& state, Message message, const Environment& env) {
  if (!leaves_tasks_alone(message)) ++state.tasks_revision;
  // Neither a save's report nor the close is a change of the tasks.
  const bool is_change =
      !std::holds_alternative<StateSaved>(message) && !std::holds_alternative<CloseRequested>(message);
  auto follow_up = handle_loaded_message(state, std::move(message), env);
  return apply_save_rule(state, is_change, std::move(follow_up), env);
}

}  // namespace

gui::Command<Message> update(AppState& state, Message message, const Environment& env) {
  if (auto* loaded = std::get_if<Loaded>(&state))
    return update_loaded(loaded->state, std::move(message), env);
  return update_loading(state, std::move(message), env);
}

gui::Command<Message> update(AppState& state, Message message) {
  return update(state, std::move(message), Environment::real());
}

}  // namespace nelvi::app
