#pragma once

#include <filesystem>

#include "tasks/file_io.hpp"

namespace nelvi::tasks {

// Writes `text` to the data file at `path` (the file a symbolic link points
// to) so that what stands there keeps its own rules:
// - a file the process may not write fails at once and stays as it is;
// - something other than a regular file (a device, a FIFO) is written
//   through, never replaced and never set aside;
// - a regular file is replaced atomically, or written in place when the
//   replacement could not keep its links, owner or group, or when only its
//   folder may not be written;
// - with `set_aside_existing` a regular file is first moved to a new name.
// After a successful write, temporary files of writers that ended are
// removed. True when the whole text was written.
bool write_data_file(const std::filesystem::path& path, TextPieces text, bool set_aside_existing);

}  // namespace nelvi::tasks
