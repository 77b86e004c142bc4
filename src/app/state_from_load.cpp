/*
 * Turns the storage load's outcome into the first loaded state, in this order. A recovery from a
 * half-written file is reported first. Then the settings are read, because they give the image
 * directory the initial state needs and can stop the program. Finally the saved content, after the
 * daily reset, is laid over today's defaults, and the state records whether a file that failed to
 * load must be set aside by the first save.
 */
#include "app/state_from_load.hpp"

#include <string>

#include "app/daily_reset.hpp"
#include "app/utc8_calendar.hpp"

namespace nelvi::app {
namespace {

// The configuration drives nothing yet, so a bad file is reported and the
// program goes on as if it were absent.
void read_user_config(const settings::AppSettings& app_settings, const Environment& env) {
  // Only an error is acted on; a configuration that loads is not kept anywhere.
  const auto config = env.load_user_config(app_settings.config_file, app_settings.sound_dir);
  if (const auto* error = std::get_if<settings::ConfigError>(&config))
    env.report("nelvi: user configuration ignored: " + settings::describe(*error));
}

// The image directory to use, or no value when the program must stop.
std::optional<std::string> image_dir_from_settings(const Environment& env) {
  const auto result = env.app_settings();
  if (const auto* app_settings = std::get_if<settings::AppSettings>(&result)) {
    read_user_config(*app_settings, env);
    return app_settings->image_dir.string();
  }
  // Without settings the program still runs, using the fallback image directory and skipping the
  // user configuration.
  if (const auto* error = std::get_if<std::error_code>(&result)) {
    env.report("nelvi: settings unavailable (" + error->message() + "); images from " + fallback_image_dir +
               ", user configuration not read");
    return std::string(fallback_image_dir);
  }
  // Neither settings nor an error code: there is no configuration home, and the program is told to
  // stop.
  env.report(settings::no_config_home_message);
  env.exit(1);
  // Returning no value makes state_from_load return nothing, even though exit has been requested.
  return std::nullopt;
}

void take_saved_content(LoadedState& state, tasks::SavedState saved, const CalendarDate& today) {
  // The reset compares the tasks' saved timestamp with today, so it must run before the tasks are
  // moved into the state.
  apply_daily_reset(saved.tasks, saved.timestamp, today);
  state.input_value = std::move(saved.input_value);
  state.tasks = std::move(saved.tasks);
  state.filter = saved.filter;
  state.selected_theme = saved.selected_theme;
}

void report_recovery(const tasks::LoadOutcome::Recovery& recovery, const Environment& env) {
  env.report("nelvi: " + recovery.file.string() +
             " was left half-written by a save that was cut off; its last good text was loaded from " +
             recovery.copy.string());
}

}  // namespace

std::optional<LoadedState> state_from_load(tasks::LoadOutcome outcome, const Environment& env) {
  if (outcome.recovered) report_recovery(*outcome.recovered, env);
  auto image_dir = image_dir_from_settings(env);
  if (!image_dir) return std::nullopt;
  const CalendarDate today = date_of(utc8_now(env.now()));
  LoadedState state = LoadedState::initial(today, std::move(*image_dir));
  // Any other load result keeps the defaults from LoadedState::initial.
  if (auto* saved = std::get_if<tasks::SavedState>(&outcome.result))
    take_saved_content(state, std::move(*saved), today);
  // Set whether or not the load succeeded; note_save_finished clears it after a save has set the
  // file aside or has succeeded.
  state.set_aside_pending = outcome.failed_file_exists;
  return state;
}

}  // namespace nelvi::app
