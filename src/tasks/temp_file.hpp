#pragma once

#include <sys/types.h>

#include <filesystem>

namespace nelvi::tasks {

// A temporary file beside a target, named ".<target name>.tmp-XXXXXX". Its
// writer holds an exclusive flock on it for as long as it works on it, so
// that a file left by a writer that ended can be told from one still being
// written.
struct TempFile {
  std::filesystem::path path;
  int fd = -1;    // open for writing and locked; -1 when none was made
  int error = 0;  // why none was made
};

// Creates a new temporary file beside `target` with `mode` less the umask.
TempFile create_temp_beside(const std::filesystem::path& target, mode_t mode);

// Removes the temporary files beside `target` that no writer holds.
void remove_leftover_temp_files(const std::filesystem::path& target);

}  // namespace nelvi::tasks
