#pragma once

#include <filesystem>

#include "tasks/file_calls.hpp"
#include "tasks/file_io.hpp"
#include "tasks/step_outcome.hpp"

namespace nelvi::tasks {

struct DataFileWrite {
  StepOutcome outcome;
  // Where what stood at the path was kept, when it was set aside.
  std::filesystem::path set_aside_to;
};

// Writes `text` to the data file at `path` (the file a symbolic link points
// to) so that what stands there keeps its own rules:
// - temporary files of writers that ended are removed first, so that they
//   never take the room the write needs;
// - a file the process may not write fails at once and stays as it is;
// - a device or a FIFO is written through, never replaced;
// - a regular file is replaced atomically, or written in place
//   (`write_regular_in_place`) when the replacement could not keep its
//   links, owner or group, or when only its folder may not be written;
// - a copy left by an in-place write that was cut off is kept until a
//   write has put a whole text in the file;
// - with `set_aside_existing` (the load failed on what stands there) it is
//   first set aside (`set_aside_unloadable`); a link that leads nowhere, a
//   link to something that cannot be made, and a FIFO that no program
//   reads are then moved aside themselves, and the file is written in
//   their place.
DataFileWrite write_data_file(const std::filesystem::path& path, TextPieces text, bool set_aside_existing,
                              const FileCalls& calls = FileCalls::system());

}  // namespace nelvi::tasks
