/*
 * Builds the production Environment once, as a function-local static that each later call returns
 * by reference. It also builds the save command that the update issues. The save job owns its
 * snapshot, so the state can keep changing while the write runs on the executor passed in.
 */
#include "app/environment.hpp"

#include <cstdlib>
#include <iostream>

#include "gui/job.hpp"
#include "gui/terminal_text.hpp"
#include "tasks/storage.hpp"

namespace nelvi::app {

gui::Command<Message> save_state_command(tasks::StateToSave snapshot, tasks::SaveOptions options) {
  std::function<asio::awaitable<tasks::SaveResult>(asio::any_io_executor)> job =
      [snapshot = std::move(snapshot), options](asio::any_io_executor blocking) {
        return tasks::save_state(snapshot, options, std::move(blocking));
      };
  // The save's result returns to the update as StateSaved.
  return gui::Command<Message>::perform<tasks::SaveResult>(
      "save", std::move(job), [](tasks::SaveResult result) { return StateSaved{result}; });
}

const Environment& Environment::real() {
  static const Environment env{
      .now = [] { return std::chrono::system_clock::now(); },
      .app_settings = [] { return settings::app_settings_new(); },
      .load_user_config =
          [](const std::filesystem::path& config_file, const std::filesystem::path& sound_dir) {
            return settings::load_user_config(config_file, sound_dir);
          },
      // Paths and keys come from the user's files and environment: a line
      // break or escape sequence in them must not reach the terminal raw.
      .report = [](std::string_view line) { std::cerr << gui::terminal_text(line) << '\n'
                                                      << std::flush; },
      .exit = [](int status) { std::exit(status); },
      .save_command = save_state_command,
  };
  // Returned by reference, so every caller shares one object, built the first time real() runs.
  return env;
}

}  // namespace nelvi::app
