#pragma once

#include <chrono>
#include <filesystem>
#include <functional>
#include <string_view>

#include "app/message.hpp"
#include "gui/command.hpp"
#include "settings/app_settings.hpp"
#include "settings/user_config.hpp"
#include "tasks/state_to_save.hpp"
#include "tasks/storage_results.hpp"

namespace nelvi::app {

// Everything the update reads from or does to the world outside the state,
// gathered so that tests can fix the clock and watch the saves.
struct Environment {
  std::function<std::chrono::system_clock::time_point()> now;
  std::function<settings::AppSettingsResult()> app_settings;
  std::function<settings::UserConfigResult(const std::filesystem::path& config_file,
                                           const std::filesystem::path& sound_dir)>
      load_user_config;
  // One line for standard error, without its line break; control
  // characters in it are escaped on the way out.
  std::function<void(std::string_view line)> report;
  std::function<void(int status)> exit;
  // The save task on a snapshot that the task then owns.
  std::function<gui::Command<Message>(tasks::StateToSave snapshot, tasks::SaveOptions options)> save_command;

  // The system clock, the real settings and files, std::cerr and std::exit.
  static const Environment& real();
};

// The task that writes `snapshot` in the background and answers StateSaved.
gui::Command<Message> save_state_command(tasks::StateToSave snapshot, tasks::SaveOptions options);

}  // namespace nelvi::app
