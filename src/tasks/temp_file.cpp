#include "tasks/temp_file.hpp"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <random>
#include <string>
#include <system_error>
#include <vector>

#include "base/file_descriptor.hpp"

namespace nelvi::tasks {
namespace {

std::string random_suffix() {
  static constexpr char kAlphabet[] = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
  std::random_device source;
  std::uniform_int_distribution<std::size_t> pick(0, sizeof kAlphabet - 2);
  std::string suffix(6, '0');
  for (char& c : suffix) c = kAlphabet[pick(source)];
  return suffix;
}

std::string temp_prefix(const std::filesystem::path& target) {
  // Built by appending: g++ 12 warns falsely (-Wrestrict) on "." + string.
  std::string prefix = ".";
  prefix += target.filename().string();
  prefix += ".tmp-";
  return prefix;
}

// True while `path` still names the file open as `fd`.
bool still_named(int fd, const std::filesystem::path& path) {
  struct stat opened {};
  struct stat named {};
  if (::fstat(fd, &opened) != 0 || ::lstat(path.c_str(), &named) != 0) return false;
  return opened.st_dev == named.st_dev && opened.st_ino == named.st_ino;
}

void remove_unless_held(const std::filesystem::path& path) {
  base::FileDescriptor fd(::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY));
  if (!fd.valid()) return;
  struct stat info {};
  if (::fstat(fd.get(), &info) != 0 || !S_ISREG(info.st_mode)) return;
  // A writer that still runs holds the lock; one that ended has let it go.
  if (::flock(fd.get(), LOCK_EX | LOCK_NB) != 0) return;
  if (still_named(fd.get(), path)) ::unlink(path.c_str());
}

}  // namespace

// Created with O_EXCL so the kernel applies the umask (and any default ACL)
// exactly as it would for the target itself.
TempFile create_temp_beside(const std::filesystem::path& target, mode_t mode) {
  constexpr int kAttempts = 100;
  const std::string prefix = temp_prefix(target);
  for (int attempt = 0; attempt < kAttempts; ++attempt) {
    auto path = target.parent_path() / (prefix + random_suffix());
    int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, mode);
    if (fd < 0) {
      if (errno == EEXIST) continue;
      return {{}, -1, errno};
    }
    const bool locked = ::flock(fd, LOCK_EX | LOCK_NB) == 0;
    // Where the file system has no such locks the file is still usable.
    if ((locked || errno != EWOULDBLOCK) && still_named(fd, path)) return {std::move(path), fd, 0};
    // Another writer's clean-up took it between creation and lock and
    // removes it; a fresh name avoids the race.
    ::close(fd);
  }
  return {{}, -1, EEXIST};
}

void remove_leftover_temp_files(const std::filesystem::path& target) {
  const auto parent = target.parent_path();
  const std::string prefix = temp_prefix(target);
  std::vector<std::filesystem::path> candidates;
  std::error_code error;
  std::filesystem::directory_iterator it(parent.empty() ? "." : parent, error);
  for (; !error && it != std::filesystem::directory_iterator(); it.increment(error)) {
    const auto name = it->path().filename().string();
    if (name.size() > prefix.size() && name.starts_with(prefix)) candidates.push_back(it->path());
  }
  for (const auto& path : candidates) remove_unless_held(path);
}

}  // namespace nelvi::tasks
