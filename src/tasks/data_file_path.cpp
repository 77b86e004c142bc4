// Home first, then the XDG data home inside it; without a home the working
// directory. Nothing is cached: the environment may change between calls.
#include "tasks/data_file_path.hpp"

#include <cstdlib>

#include "base/home_from_passwd.hpp"
#include "tasks/data_file_path_sources.hpp"

namespace nelvi::tasks {
namespace {

// These names are joined below the data home, for example "/h" with no XDG_DATA_HOME gives
// "/h/.local/share/nelvi/nelvi.json". Without a home, only kFileName is joined to the working
// directory, with no "nelvi" folder.
constexpr std::string_view kDirectoryName = "nelvi";
constexpr std::string_view kFileName = "nelvi.json";
constexpr std::string_view kDataHomeBelowHome = ".local/share";

// An unset variable gives nothing, but a set empty one comes back as an empty string, so each
// caller tests for emptiness itself.
std::optional<std::string> environment(const char* name) {
  const char* value = std::getenv(name);
  if (value == nullptr) return std::nullopt;
  return std::string(value);
}

std::optional<std::string> current_directory() {
  std::error_code error;
  auto cwd = std::filesystem::current_path(error);
  // An empty path counts as unknown, so data_file_path falls back to the bare file name instead of
  // joining onto "".
  if (error || cwd.empty()) return std::nullopt;
  return cwd.string();
}

std::optional<std::string> home_directory(const DataFilePathSources& sources) {
  // An empty HOME is treated like an unset one, and the user database is asked instead.
  if (auto home = environment("HOME"); home && !home->empty()) return home;
  return sources.user_database_home();
}

std::string data_home(const std::string& home) {
  auto xdg = environment("XDG_DATA_HOME");
  // Only an absolute XDG_DATA_HOME is used; a relative or empty value falls back to ".local/share"
  // under home.
  if (xdg && !xdg->empty() && xdg->front() == '/') return *xdg;
  return join_path(home, kDataHomeBelowHome);
}

}  // namespace

std::string join_path(std::string head, std::string_view tail) {
  if (!head.empty() && head.back() != '/') head.push_back('/');
  head.append(tail);
  return head;
}

DataFilePathSources system_data_file_path_sources() { return {base::home_from_passwd, current_directory}; }

std::filesystem::path data_file_path(const DataFilePathSources& sources) {
  if (auto home = home_directory(sources)) {
    return join_path(join_path(data_home(*home), kDirectoryName), kFileName);
  }
  if (auto cwd = sources.working_directory()) return join_path(*cwd, kFileName);
  return std::string(kFileName);
}

std::filesystem::path data_file_path() { return data_file_path(system_data_file_path_sources()); }

}  // namespace nelvi::tasks
