#pragma once

#include <filesystem>
#include <optional>
#include <string>

#include "settings/app_settings.hpp"

namespace nelvi::settings {

// XDG_CONFIG_HOME when absolute, else the home directory joined with
// ".config"; nothing when neither exists.
std::optional<std::filesystem::path> find_config_home(const HomeFromUserDatabase& home_from_user_database);

}  // namespace nelvi::settings
