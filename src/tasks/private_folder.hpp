#pragma once

#include <filesystem>
#include <vector>

namespace nelvi::tasks {

// Folders that only this user may change, for files that must outlive a
// killed program but never lie where another user could swap them:
// XDG_RUNTIME_DIR when it is an absolute path to a real folder (no link)
// of this user that no one else may write, then /tmp/nelvi-<uid> under the
// same test. Their content lasts until the machine restarts.
// With `create` and no usable XDG_RUNTIME_DIR, a missing /tmp/nelvi-<uid>
// is made (0700).
std::vector<std::filesystem::path> private_folders(bool create);

}  // namespace nelvi::tasks
