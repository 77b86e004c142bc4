/*
 * Starts the application in Loading and returns one command that loads the saved state and hands
 * its outcome back to the update as StateLoaded.
 */
#include "app/boot.hpp"

#include "gui/job.hpp"
#include "tasks/storage.hpp"

namespace nelvi::app {

std::pair<AppState, gui::Command<Message>> boot() {
  std::function<asio::awaitable<tasks::LoadOutcome>(asio::any_io_executor)> load = tasks::load_saved_state;
  auto task = gui::Command<Message>::perform<tasks::LoadOutcome>(
      "load", std::move(load), [](tasks::LoadOutcome outcome) { return StateLoaded{std::move(outcome)}; });
  return {AppState{Loading{}}, std::move(task)};
}

}  // namespace nelvi::app
