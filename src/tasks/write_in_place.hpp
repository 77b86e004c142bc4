#pragma once

#include <sys/stat.h>

#include <filesystem>
#include <optional>

#include "tasks/file_calls.hpp"
#include "tasks/file_io.hpp"
#include "tasks/last_good_copy.hpp"
#include "tasks/step_outcome.hpp"

namespace nelvi::tasks {

// Writes `text` through `fd`, a device or FIFO: it just takes the bytes.
StepOutcome write_through(int fd, TextPieces text);

// Writes `text` over the regular file at `target`, open as `fd` (for
// reading too, where the file may be read), which keeps its links, owner,
// group and permissions. The old text is never lost on the way:
// 1. it is kept in a synced copy (`keep_last_good_copy`), unless `kept`
//    already holds the last good text of a file left torn;
// 2. room for the new text is reserved before the first old byte changes,
//    so a full disk fails here with the file as it was;
// 3. the new text is written, cut to length and flushed; a failure writes
//    the old text back;
// 4. the copy is removed.
// Without a copy it is written only when the room could be reserved.
StepOutcome write_regular_in_place(const std::filesystem::path& target, int fd, const struct stat& file,
                                   TextPieces text, std::optional<CopyText> kept, const FileCalls& calls);

}  // namespace nelvi::tasks
