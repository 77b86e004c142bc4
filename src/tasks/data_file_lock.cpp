#include "tasks/data_file_lock.hpp"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

#include "tasks/step_outcome.hpp"

namespace nelvi::tasks {
namespace {

namespace fs = std::filesystem;

// The same file reached by other spellings or through links gets one lock.
fs::path resolved(const fs::path& data_file) {
  std::error_code error;
  fs::path path = fs::weakly_canonical(fs::absolute(data_file, error), error);
  return error ? fs::absolute(data_file, error).lexically_normal() : path;
}

std::string name_for(const fs::path& data_file) {
  std::uint64_t hash = 14695981039346656037ull;  // FNV-1a: the same in every build
  for (unsigned char c : resolved(data_file).string()) hash = (hash ^ c) * 1099511628211ull;
  char name[40];
  std::snprintf(name, sizeof name, "nelvi-%016llx.lock", static_cast<unsigned long long>(hash));
  return name;
}

fs::path private_tmp_dir() { return "/tmp/nelvi-" + std::to_string(::getuid()); }

// The fallback folder under /tmp must be ours alone, or another user could
// hold our lock.
StepOutcome ensure_private_dir(const fs::path& dir) {
  if (::mkdir(dir.c_str(), 0700) != 0 && errno != EEXIST) return {false, errno};
  struct stat info {};
  if (::lstat(dir.c_str(), &info) != 0) return {false, errno};
  if (!S_ISDIR(info.st_mode) || info.st_uid != ::getuid() || (info.st_mode & 077) != 0) return {false, EPERM};
  return {true, 0};
}

std::optional<std::string> runtime_dir_from_environment() {
  const char* value = std::getenv("XDG_RUNTIME_DIR");
  if (value == nullptr) return std::nullopt;
  return std::string(value);
}

bool usable(const std::optional<std::string>& runtime_dir) {
  return runtime_dir && !runtime_dir->empty() && runtime_dir->front() == '/';
}

}  // namespace

fs::path lock_file_path(const fs::path& data_file, const std::optional<std::string>& runtime_dir) {
  const fs::path dir = usable(runtime_dir) ? fs::path(*runtime_dir) : private_tmp_dir();
  return dir / name_for(data_file);
}

DataFileLockAttempt lock_data_file(const fs::path& data_file) {
  return lock_data_file(data_file, runtime_dir_from_environment());
}

DataFileLockAttempt lock_data_file(const fs::path& data_file, const std::optional<std::string>& runtime_dir) {
  const fs::path path = lock_file_path(data_file, runtime_dir);
  if (!usable(runtime_dir)) {
    if (const auto dir = ensure_private_dir(path.parent_path()); !dir.ok) {
      return DataFileLockUnavailable{dir.reason("no private folder " + path.parent_path().string())};
    }
  }
  const int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOCTTY | O_NOFOLLOW, 0600);
  if (fd < 0)
    return DataFileLockUnavailable{StepOutcome{false, errno}.reason("cannot open " + path.string())};
  DataFileLock lock(fd);

  int result;
  do {
    result = ::flock(fd, LOCK_EX | LOCK_NB);
  } while (result != 0 && errno == EINTR);
  if (result == 0) return lock;
  if (errno == EWOULDBLOCK) return DataFileInUse{};
  return DataFileLockUnavailable{StepOutcome{false, errno}.reason("cannot lock " + path.string())};
}

}  // namespace nelvi::tasks
