/*
 * Supplies the real system calls as one FileCalls table and writes a sequence of text pieces from
 * offset zero through that table's pwrite. Short writes and interrupted calls are resumed until
 * every piece is written.
 */
#include "tasks/file_calls.hpp"

#include <fcntl.h>
#include <stdio.h>
#include <unistd.h>

#include <cerrno>

namespace nelvi::tasks {

const FileCalls& FileCalls::system() {
  // Built once on first use and returned by reference, so every caller shares one table.
  static const FileCalls calls{
      .pwrite = ::pwrite,
      .fsync = ::fsync,
      .ftruncate = ::ftruncate,
      .fallocate = ::fallocate,
      .rename = ::rename,
      .unlink = ::unlink,
  };
  return calls;
}

bool write_all_at_start(const FileCalls& calls, int fd, TextPieces text) {
  off_t offset = 0;
  for (auto piece : text) {
    while (!piece.empty()) {
      const ssize_t n = calls.pwrite(fd, piece.data(), piece.size(), offset);
      if (n < 0 && errno == EINTR) continue;
      if (n < 0) return false;
      // A write that takes zero bytes would loop forever, so it is reported as an I/O error.
      if (n == 0) {
        errno = EIO;
        return false;
      }
      piece.remove_prefix(static_cast<std::size_t>(n));
      offset += n;
    }
  }
  return true;
}

}  // namespace nelvi::tasks
