#pragma once

#include <sys/types.h>

#include <filesystem>
#include <optional>

#include "tasks/file_io.hpp"

namespace nelvi::tasks {

// What the replacement of an existing file must carry over.
struct FileRules {
  uid_t owner = 0;
  gid_t group = 0;
  mode_t mode = 0;  // the permission bits
};

enum class ReplaceOutcome {
  Replaced,
  // The old file is untouched, but a replacement could not keep its owner
  // or group, or none could be made because the folder may not be written.
  CannotKeepRules,
  Failed,
};

// Replaces the file at `target` (no symbolic link) whole with `text`, never
// leaving a torn file: the text goes to a temporary file beside it, which
// is flushed and then renamed over the old one. `existing` holds the rules
// of the file there now; without one a new file gets 0666 less the umask.
// Unless it reports `Replaced` the old file is untouched and the temporary
// file is gone.
ReplaceOutcome replace_file_atomically(const std::filesystem::path& target,
                                       const std::optional<FileRules>& existing, TextPieces text);

}  // namespace nelvi::tasks
