#pragma once

#include <filesystem>

namespace nelvi::tasks {

// Where the data file lives, computed afresh on every call.
std::filesystem::path data_file_path();

}  // namespace nelvi::tasks
