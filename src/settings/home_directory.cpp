#include "settings/home_directory.hpp"

#include <pwd.h>
#include <unistd.h>

#include <cstdlib>
#include <string_view>
#include <vector>

namespace nelvi::settings {
namespace {

// An unset variable and an empty one count the same.
std::optional<std::string> non_empty_env(const char* name) {
  const char* value = std::getenv(name);
  if (value == nullptr || *value == '\0') return std::nullopt;
  return std::string(value);
}

std::size_t passwd_buffer_size() {
  const long suggested = sysconf(_SC_GETPW_R_SIZE_MAX);
  return suggested > 0 ? static_cast<std::size_t>(suggested) : 512;
}

}  // namespace

std::optional<std::string> home_from_passwd() {
  std::vector<char> buffer(passwd_buffer_size());
  passwd entry{};
  passwd* found = nullptr;
  if (getpwuid_r(getuid(), &entry, buffer.data(), buffer.size(), &found) != 0) return std::nullopt;
  if (found == nullptr || found->pw_dir == nullptr || *found->pw_dir == '\0') return std::nullopt;
  return std::string(found->pw_dir);
}

std::optional<std::filesystem::path> find_config_home(
    const HomeFromUserDatabase& home_from_user_database) {
  if (auto xdg = non_empty_env("XDG_CONFIG_HOME"); xdg && xdg->front() == '/') {
    return std::filesystem::path(*xdg);
  }
  std::optional<std::string> home = non_empty_env("HOME");
  if (!home && home_from_user_database) home = home_from_user_database();
  if (!home || home->empty()) return std::nullopt;
  return std::filesystem::path(*home) / ".config";
}

}  // namespace nelvi::settings
