#include "tasks/atomic_write.hpp"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <optional>
#include <random>
#include <string>

#include "tasks/file_descriptor.hpp"
#include "tasks/file_io.hpp"

namespace nelvi::tasks {
namespace {

struct TempFile {
  std::filesystem::path path;
  int fd = -1;
};

std::string random_suffix() {
  static constexpr char kAlphabet[] = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
  std::random_device source;
  std::uniform_int_distribution<std::size_t> pick(0, sizeof kAlphabet - 2);
  std::string suffix(6, '0');
  for (char& c : suffix) c = kAlphabet[pick(source)];
  return suffix;
}

// Created with O_EXCL and mode 0666 so the kernel applies the umask (and any
// default ACL) exactly as it would for the data file itself.
std::optional<TempFile> create_temp_beside(const std::filesystem::path& target) {
  constexpr int kAttempts = 100;
  // Built by appending: g++ 12 warns falsely (-Wrestrict) on "." + string.
  std::string prefix = ".";
  prefix += target.filename().string();
  prefix += ".tmp-";
  for (int attempt = 0; attempt < kAttempts; ++attempt) {
    auto path = target.parent_path() / (prefix + random_suffix());
    int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (fd >= 0) return TempFile{std::move(path), fd};
    if (errno != EEXIST) return std::nullopt;
  }
  return std::nullopt;
}

bool write_all(int fd, std::string_view text) {
  while (!text.empty()) {
    ssize_t n = ::write(fd, text.data(), text.size());
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    text.remove_prefix(static_cast<std::size_t>(n));
  }
  return true;
}

// The old file's owner and permission bits carry over to its replacement.
bool copy_ownership_and_mode(int fd, const std::filesystem::path& target) {
  struct stat old {};
  if (::stat(target.c_str(), &old) != 0) return errno == ENOENT;
  struct stat fresh {};
  if (::fstat(fd, &fresh) != 0) return false;
  if (old.st_uid != fresh.st_uid || old.st_gid != fresh.st_gid) {
    // Only root can give a file away; elsewhere the owner already matches.
    (void)::fchown(fd, old.st_uid, old.st_gid);
  }
  return ::fchmod(fd, old.st_mode & 07777) == 0;
}

bool fill_and_install(FileDescriptor& fd, const std::filesystem::path& temp,
                      const std::filesystem::path& target, std::string_view text) {
  if (!copy_ownership_and_mode(fd.get(), target)) return false;
  if (!write_all(fd.get(), text)) return false;
  if (::fsync(fd.get()) != 0) return false;
  if (!fd.close()) return false;
  return ::rename(temp.c_str(), target.c_str()) == 0;
}

}  // namespace

bool replace_file_atomically(const std::filesystem::path& path, std::string_view text) {
  auto target = follow_symlinks(path);
  if (!target) return false;
  auto temp = create_temp_beside(*target);
  if (!temp) return false;
  FileDescriptor fd(temp->fd);
  if (!fill_and_install(fd, temp->path, *target, text)) {
    fd.close();
    ::unlink(temp->path.c_str());
    return false;
  }
  // The rename is done and the new text complete; a directory that cannot
  // be flushed does not undo that, so it is not reported.
  sync_directory(target->parent_path());
  return true;
}

}  // namespace nelvi::tasks
