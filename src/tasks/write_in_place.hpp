#pragma once

#include "tasks/file_io.hpp"

namespace nelvi::tasks {

// Writes `text` through `fd`, the open file itself, as a plain write does:
// a regular file is truncated, written and flushed, and keeps its links,
// owner, group and permissions; a device or FIFO just takes the bytes. A
// failure part-way leaves the file's content open.
bool write_in_place(int fd, TextPieces text);

}  // namespace nelvi::tasks
