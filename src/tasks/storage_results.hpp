#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <variant>

#include "tasks/saved_state.hpp"

// What a load or a save reports, without the coroutines that do them: the
// messages carry these, and every view file includes the messages.
namespace nelvi::tasks {

enum class LoadError { ReadFailed, Format };
enum class SaveError { WriteFailed, Format };

// What a load reports. `failed_file_exists` tells the caller that the load
// failed on a file that is on disk (unreadable or malformed), so the first
// save must set that file aside instead of replacing it.
struct LoadOutcome {
  std::variant<SavedState, LoadError> result;
  bool failed_file_exists = false;
  // The state came from the copy of its last good text that an in-place
  // write cut off in mid-course left behind, not from the file itself.
  struct Recovery {
    std::filesystem::path file;
    std::filesystem::path copy;
  };
  std::optional<Recovery> recovered;
};

struct SaveOptions {
  // Move the current data file aside under a new name before writing; only
  // a regular file is moved.
  bool set_aside_existing = false;
  // Wait 500 ms after a successful write before reporting; a last save at
  // exit has no reason to.
  bool pause = true;
};

// No error means the file was written. A failure also names the file and
// says why in a few words, for the one line that tells the user.
struct SaveResult {
  std::optional<SaveError> error;
  std::filesystem::path file;
  std::string reason;
  // Where what stood at the path (and failed to load) was kept, when the
  // save set it aside; also when the write after it failed.
  std::filesystem::path set_aside_to;
  bool ok() const { return !error.has_value(); }
};

}  // namespace nelvi::tasks
