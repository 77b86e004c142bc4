#pragma once

#include <filesystem>

#include "tasks/storage_results.hpp"

namespace nelvi::tasks {

// Reads and parses the data file at `path`. When a copy of its last good
// text is left from an in-place write that was cut off and the file does
// not hold the text that write meant to leave, nor the old one, the copy
// is read instead. Writes, creates and renames nothing.
LoadOutcome read_saved_state(const std::filesystem::path& path);

}  // namespace nelvi::tasks
