/*
 * Builds the application's settings record. Its names come from constants, the configuration
 * directory lies under the configuration home and is created if absent, and the image and sound
 * directories are resolved. A failed working-directory lookup or a missing configuration home
 * returns early, before any directory is created.
 */
#include "settings/app_settings.hpp"

#include "base/home_from_passwd.hpp"
#include "base/version.hpp"
#include "settings/home_directory.hpp"

namespace nelvi::settings {
namespace {

constexpr std::string_view app_name = "nelvi";
constexpr std::string_view app_version = base::version;

namespace fs = std::filesystem;

bool is_existing_directory(const fs::path& path) {
  std::error_code ignored;
  return fs::is_directory(path, ignored);
}

// Missing parents (a fresh account without ~/.config) are created too.
// Failure is left for the configuration file's absence to show.
void ensure_directory(const fs::path& dir) {
  if (is_existing_directory(dir)) return;
  std::error_code ignored;
  fs::create_directories(dir, ignored);
}

fs::path resource_dir(const fs::path& working_dir, std::string_view kind) {
  fs::path local = working_dir / (std::string(kind) + "/");
  if (is_existing_directory(local)) return local;
  // A resource kind comes from its folder under the working directory when that exists. Otherwise
  // it comes from the application's folder under /opt, such as "/opt/nelvi/sound/", which is not
  // checked.
  return fs::path("/opt/" + std::string(app_name) + "/" + std::string(kind) + "/");
}

}  // namespace

AppSettingsResult app_settings_new() { return app_settings_new(base::home_from_passwd); }

AppSettingsResult app_settings_new(const HomeFromUserDatabase& home_from_user_database) {
  AppSettings settings;
  settings.version = app_version;
  settings.name = app_name;

  std::error_code cwd_error;
  const fs::path working_dir = fs::current_path(cwd_error);
  // The working directory is looked up first, so its error is returned even when the configuration
  // home is also missing.
  if (cwd_error) return cwd_error;

  const std::optional<fs::path> config_home = find_config_home(home_from_user_database);
  if (!config_home) return NoConfigHome{};

  settings.config_dir = *config_home / settings.name;
  ensure_directory(settings.config_dir);
  settings.config_file = settings.config_dir / "config.toml";
  settings.image_dir = resource_dir(working_dir, "image");
  settings.sound_dir = resource_dir(working_dir, "sound");
  return settings;
}

}  // namespace nelvi::settings
