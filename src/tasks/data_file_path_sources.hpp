#pragma once

#include <filesystem>
#include <functional>
#include <optional>
#include <string>

namespace nelvi::tasks {

// What the data file location reads besides the environment. Tests swap
// these for stand-ins; `data_file_path()` uses the system's.
struct DataFilePathSources {
  // The home directory recorded in the user database for the real uid.
  std::function<std::optional<std::string>()> user_database_home;
  // The working directory, nothing when it cannot be determined.
  std::function<std::optional<std::string>()> working_directory;
};

DataFilePathSources system_data_file_path_sources();

std::filesystem::path data_file_path(const DataFilePathSources& sources);

// Appends `tail` after a "/" unless `head` is empty or already ends in one.
std::string join_path(std::string head, std::string_view tail);

}  // namespace nelvi::tasks
