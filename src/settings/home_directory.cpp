/*
 * Finds the base configuration directory. An absolute XDG_CONFIG_HOME wins; otherwise ".config" is
 * joined to the home directory taken from HOME or, when HOME is unset or empty, from the user
 * database callback.
 */
#include "settings/home_directory.hpp"

#include <cstdlib>
#include <string_view>

namespace nelvi::settings {
namespace {

// An unset variable and an empty one count the same.
std::optional<std::string> non_empty_env(const char* name) {
  const char* value = std::getenv(name);
  if (value == nullptr || *value == '\0') return std::nullopt;
  return std::string(value);
}

}  // namespace

std::optional<std::filesystem::path> find_config_home(const HomeFromUserDatabase& home_from_user_database) {
  // A relative value such as "cfg" is ignored, and the home directory is used instead.
  if (auto xdg = non_empty_env("XDG_CONFIG_HOME"); xdg && xdg->front() == '/') {
    return std::filesystem::path(*xdg);
  }
  std::optional<std::string> home = non_empty_env("HOME");
  if (!home && home_from_user_database) home = home_from_user_database();
  // An empty answer from the callback counts as no home.
  if (!home || home->empty()) return std::nullopt;
  return std::filesystem::path(*home) / ".config";
}

}  // namespace nelvi::settings
