#pragma once

#include <filesystem>
#include <string>
#include <utility>
#include <variant>

namespace nelvi::tasks {

// An advisory lock on the data file, held until the value is destroyed.
// The kernel drops it with the process, so a program that was killed never
// leaves a lock behind.
class DataFileLock {
 public:
  explicit DataFileLock(int fd) : fd_(fd) {}
  DataFileLock(DataFileLock&& other) noexcept : fd_(std::exchange(other.fd_, -1)) {}
  DataFileLock& operator=(DataFileLock&& other) noexcept;
  DataFileLock(const DataFileLock&) = delete;
  DataFileLock& operator=(const DataFileLock&) = delete;
  ~DataFileLock();

 private:
  int fd_;
};

// Another program holds the lock: it is using the same data file.
struct DataFileInUse {};

// The lock could not be set up at all (no folder can be made, the lock file
// cannot be opened, the file system has no locks).
struct DataFileLockUnavailable {
  std::string reason;
};

using DataFileLockAttempt = std::variant<DataFileLock, DataFileInUse, DataFileLockUnavailable>;

// The file whose lock stands for the data file: "<data file>.lock" beside it.
// The data file itself cannot carry the lock, since every save puts a new
// file in its place.
std::filesystem::path lock_file_path(const std::filesystem::path& data_file);

// Takes the lock without waiting. Creates the data file's folder when it is
// missing (the first save would), and the lock file inside it.
DataFileLockAttempt lock_data_file(const std::filesystem::path& data_file);

}  // namespace nelvi::tasks
