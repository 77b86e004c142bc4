#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <variant>

#include "base/file_descriptor.hpp"

namespace nelvi::tasks {

// An advisory lock on the data file, held until the value is destroyed.
// The kernel drops it with the process, so a program that was killed never
// leaves a lock behind.
class DataFileLock {
 public:
  explicit DataFileLock(int fd) : fd_(fd) {}

 private:
  base::FileDescriptor fd_;
};

// Another program holds the lock: it is using the same data file.
struct DataFileInUse {};

// The lock could not be set up at all (no private folder for it, the lock
// file cannot be opened, the file system has no locks).
struct DataFileLockUnavailable {
  std::string reason;
};

using DataFileLockAttempt = std::variant<DataFileLock, DataFileInUse, DataFileLockUnavailable>;

// The file whose lock stands for the data file. It lies in the user's
// runtime folder (XDG_RUNTIME_DIR, else a private /tmp/nelvi-<uid>), named
// after the data file's resolved path, and never beside the data file:
// starting leaves the data folder as it was (not even created), and every
// save puts a new data file in place, so that file cannot carry the lock.
// `runtime_dir` stands in for XDG_RUNTIME_DIR.
std::filesystem::path lock_file_path(const std::filesystem::path& data_file,
                                     const std::optional<std::string>& runtime_dir);

// Takes the lock without waiting.
DataFileLockAttempt lock_data_file(const std::filesystem::path& data_file);
DataFileLockAttempt lock_data_file(const std::filesystem::path& data_file,
                                   const std::optional<std::string>& runtime_dir);

}  // namespace nelvi::tasks
