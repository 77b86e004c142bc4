#pragma once

#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <system_error>
#include <variant>

namespace nelvi::settings {

// What the caller prints before exiting when no configuration home exists.
inline constexpr std::string_view no_config_home_message = "没有找到home root dir.";

// The application's names and the directories it uses besides the data file.
struct AppSettings {
  std::string name;
  std::string version;
  std::filesystem::path image_dir;
  std::filesystem::path sound_dir;
  std::filesystem::path config_dir;
  std::filesystem::path config_file;

  friend bool operator==(const AppSettings&, const AppSettings&) = default;
};

// Neither an absolute XDG_CONFIG_HOME nor any home directory was found.
// The caller stops the program with `no_config_home_message`.
struct NoConfigHome {
  friend bool operator==(NoConfigHome, NoConfigHome) = default;
};

// The record, no configuration home, or the working-directory lookup's error.
using AppSettingsResult = std::variant<AppSettings, NoConfigHome, std::error_code>;

// The home directory the user database records for the real user id, or
// nothing when there is no entry or it is empty.
using HomeFromUserDatabase = std::function<std::optional<std::string>()>;

// Builds the record from the environment and the file system, creating the
// configuration directory when it is missing. A configuration directory that
// cannot be created is not an error: the configuration file is then absent.
AppSettingsResult app_settings_new();

// The same with the user database lookup replaced, so tests can control it.
AppSettingsResult app_settings_new(const HomeFromUserDatabase& home_from_user_database);

}  // namespace nelvi::settings
