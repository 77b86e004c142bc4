#pragma once

#include <sys/types.h>

#include <cstddef>
#include <functional>

#include "tasks/file_io.hpp"

namespace nelvi::tasks {

// The system calls that change a data file written in place, and its
// copies, at the moments where a full disk or a kill can strike. Each
// behaves as the system call of the same name; tests put faults in them.
struct FileCalls {
  std::function<ssize_t(int fd, const void* bytes, std::size_t size, off_t offset)> pwrite;
  std::function<int(int fd)> fsync;
  std::function<int(int fd, off_t length)> ftruncate;
  std::function<int(int fd, int mode, off_t offset, off_t length)> fallocate;
  std::function<int(const char* from, const char* to)> rename;
  std::function<int(const char* path)> unlink;

  // The system's own.
  static const FileCalls& system();
};

// Writes all of `text` from the start of the file open as `fd`; on failure
// errno says why.
bool write_all_at_start(const FileCalls& calls, int fd, TextPieces text);

}  // namespace nelvi::tasks
