#include "tasks/file_io.hpp"

#include <fcntl.h>
#include <poll.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "base/file_descriptor.hpp"

namespace nelvi::tasks {
namespace {

// A reader of a FIFO that takes nothing for this long fails the write, so a
// save never waits on it for good.
constexpr int kStallLimitMs = 2000;

// Only these mean nothing is there; any other failure is a file we cannot use.
bool means_missing(int error) { return error == ENOENT || error == ENOTDIR; }

// Reads into the string itself; the spare byte past the expected size shows
// the end of the file without growing the buffer.
bool read_to_end(int fd, std::string& out, std::size_t expected_size) {
  std::size_t used = 0;
  out.resize(expected_size + 1);
  while (true) {
    if (used == out.size()) out.resize(out.size() * 2);
    ssize_t n = ::pread(fd, out.data() + used, out.size() - used, static_cast<off_t>(used));
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) return false;
    if (n == 0) break;
    used += static_cast<std::size_t>(n);
  }
  out.resize(used);
  return true;
}

bool write_piece(int fd, std::string_view text) {
  while (!text.empty()) {
    ssize_t n = ::write(fd, text.data(), text.size());
    if (n < 0 && errno == EINTR) continue;
    if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) {
      pollfd ready{fd, POLLOUT, 0};
      int polled = ::poll(&ready, 1, kStallLimitMs);
      if (polled < 0 && errno == EINTR) continue;
      if (polled <= 0 || !(ready.revents & POLLOUT)) return false;
      continue;
    }
    if (n <= 0) return false;
    text.remove_prefix(static_cast<std::size_t>(n));
  }
  return true;
}

}  // namespace

FileRead read_whole_file(const std::filesystem::path& path) {
  // O_NONBLOCK so that opening a FIFO does not wait for a writer.
  base::FileDescriptor fd(::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK));
  if (fd.get() < 0) {
    struct stat link {};
    return {std::nullopt, !means_missing(errno) || ::lstat(path.c_str(), &link) == 0};
  }
  return {read_open_file(fd.get()), true};
}

std::optional<std::string> read_open_file(int fd) {
  struct stat info {};
  if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) return std::nullopt;
  std::string bytes;
  if (!read_to_end(fd, bytes, static_cast<std::size_t>(info.st_size))) return std::nullopt;
  return bytes;
}

bool create_parent_directories(const std::filesystem::path& path) {
  const auto parent = path.parent_path();
  if (parent.empty()) return true;
  std::error_code error;
  std::filesystem::create_directories(parent, error);
  // errno tells the caller why; the library does not always leave it set.
  if (error) {
    errno = error.value();
    return false;
  }
  if (std::filesystem::is_directory(parent, error)) return true;
  errno = ENOTDIR;
  return false;
}

std::optional<std::filesystem::path> follow_symlinks(const std::filesystem::path& path) {
  constexpr int kMaxLinks = 40;  // the kernel's own limit
  std::filesystem::path current = path;
  for (int hop = 0; hop <= kMaxLinks; ++hop) {
    std::error_code error;
    if (!std::filesystem::is_symlink(std::filesystem::symlink_status(current, error))) return current;
    auto target = std::filesystem::read_symlink(current, error);
    if (error) {
      errno = error.value();
      return std::nullopt;
    }
    current = target.is_absolute() ? target : current.parent_path() / target;
  }
  errno = ELOOP;
  return std::nullopt;
}

bool write_all(int fd, TextPieces text) {
  for (const auto piece : text)
    if (!write_piece(fd, piece)) return false;
  return true;
}

void sync_directory(const std::filesystem::path& directory) {
  const char* name = directory.empty() ? "." : directory.c_str();
  base::FileDescriptor fd(::open(name, O_RDONLY | O_DIRECTORY | O_CLOEXEC));
  if (fd.get() >= 0) ::fsync(fd.get());
}

}  // namespace nelvi::tasks
