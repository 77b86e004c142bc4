#pragma once

#include <chrono>
#include <filesystem>
#include <string>

namespace nelvi::tasks {

// `NotRegularFile`: a device, FIFO, socket or directory stands there, which
// is never moved.
enum class SetAsideResult { NothingThere, MovedAside, NotRegularFile, Failed };

// "nelvi.json.broken-20250301T083005" for `now` at UTC+08:00, with "-1",
// "-2"… appended from `attempt` 1 on.
std::string set_aside_name(const std::string& file_name, std::chrono::system_clock::time_point now,
                           int attempt);

// Moves the file at `path` (the file a symbolic link points to) to a new
// name beside it, never replacing an earlier one, so that a file the
// program could not read is kept rather than overwritten.
SetAsideResult set_aside_file(const std::filesystem::path& path, std::chrono::system_clock::time_point now);

}  // namespace nelvi::tasks
