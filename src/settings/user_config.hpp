#pragma once

#include <cstdint>
#include <filesystem>
#include <variant>

#include "settings/config_error.hpp"

namespace nelvi::settings {

// The user configuration read from "config.toml"; the keys of the file are
// the field names.
struct UserConfig {
  std::filesystem::path task_remind_sound_file;
  std::uint64_t focus_time_as_secs = 1500;
  std::uint64_t relax_time_as_secs = 300;
  std::uint32_t cycle_time = 4;
  bool is_count_down = false;

  friend bool operator==(const UserConfig&, const UserConfig&) = default;
};

using UserConfigResult = std::variant<UserConfig, ConfigError>;

// The built-in values, used as a whole when there is no configuration file.
UserConfig default_user_config(const std::filesystem::path& sound_dir);

// Reads the configuration file; the defaults when no regular file stands at
// `config_file` (following links). The file is only ever read.
UserConfigResult load_user_config(const std::filesystem::path& config_file,
                                  const std::filesystem::path& sound_dir);

}  // namespace nelvi::settings
