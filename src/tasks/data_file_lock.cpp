#include "tasks/data_file_lock.hpp"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <system_error>

#include "tasks/file_io.hpp"
#include "tasks/step_outcome.hpp"

namespace nelvi::tasks {
namespace {

int open_lock_file(const std::filesystem::path& path) {
  int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOCTTY, 0666);
  // A lock file that exists but may not be written still takes a lock.
  if (fd < 0 && (errno == EACCES || errno == EROFS)) {
    const int first_error = errno;
    fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY);
    if (fd < 0) errno = first_error;
  }
  return fd;
}

}  // namespace

DataFileLock& DataFileLock::operator=(DataFileLock&& other) noexcept {
  if (this != &other) {
    if (fd_ >= 0) ::close(fd_);
    fd_ = std::exchange(other.fd_, -1);
  }
  return *this;
}

DataFileLock::~DataFileLock() {
  if (fd_ >= 0) ::close(fd_);
}

std::filesystem::path lock_file_path(const std::filesystem::path& data_file) {
  std::filesystem::path lock = data_file;
  lock += ".lock";
  return lock;
}

DataFileLockAttempt lock_data_file(const std::filesystem::path& data_file) {
  const auto folder = run_step([&] { return create_parent_directories(data_file); });
  if (!folder.ok) return DataFileLockUnavailable{folder.reason("cannot create its folder")};

  const int fd = open_lock_file(lock_file_path(data_file));
  if (fd < 0) return DataFileLockUnavailable{StepOutcome{false, errno}.reason("cannot open the lock file")};
  DataFileLock lock(fd);

  int result;
  do {
    result = ::flock(fd, LOCK_EX | LOCK_NB);
  } while (result != 0 && errno == EINTR);
  if (result == 0) return lock;
  if (errno == EWOULDBLOCK) return DataFileInUse{};
  return DataFileLockUnavailable{StepOutcome{false, errno}.reason("cannot lock")};
}

}  // namespace nelvi::tasks
