#include "tasks/data_file_lock.hpp"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>

#include <cerrno>
#include <mutex>
#include <optional>

#include "base/file_descriptor.hpp"
#include "tasks/file_io.hpp"

namespace nelvi::tasks {

namespace fs = std::filesystem;

// One flock, and the file it was taken on.
struct LockedInode {
  base::FileDescriptor fd;
  dev_t device = 0;
  ino_t inode = 0;
  bool on(const struct stat& info) const { return device == info.st_dev && inode == info.st_ino; }
};

struct HeldLocks {
  std::mutex mutex;  // a save's job and start-up never overlap, but may run on different threads
  std::optional<LockedInode> folder;
  std::optional<LockedInode> file;
};

namespace {

constexpr std::string_view kInUse = "cannot write it: it is in use by another nelvi";

enum class Taken { Held, InUse, Unavailable };

struct LockStep {
  Taken taken = Taken::Held;
  std::string reason;
};

// The lock of the running program, for its saves.
std::mutex registry_mutex;
std::weak_ptr<HeldLocks> registered;

// The file the data path finally names, absolute, so that its folders can
// be walked up.
fs::path target_of(const fs::path& data_file) {
  std::error_code error;
  const auto target = follow_symlinks(data_file).value_or(data_file);
  auto absolute = fs::absolute(target, error);
  return error ? target : absolute;
}

// The data file's folder, or the nearest folder above it that exists.
fs::path existing_folder(const fs::path& target) {
  fs::path folder = target.parent_path();
  std::error_code error;
  while (!folder.empty() && !fs::is_directory(folder, error) && folder != folder.root_path())
    folder = folder.parent_path();
  return folder.empty() ? fs::path(".") : folder;
}

int flock_now(int fd) {
  int result;
  do {
    result = ::flock(fd, LOCK_EX | LOCK_NB);
  } while (result != 0 && errno == EINTR);
  return result == 0 ? 0 : errno;
}

LockStep lock_folder(HeldLocks& held, const fs::path& folder) {
  struct stat info {};
  if (::stat(folder.c_str(), &info) == 0 && held.folder && held.folder->on(info)) return {};
  base::FileDescriptor fd(::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
  if (!fd.valid() || ::fstat(fd.get(), &info) != 0)
    return {Taken::Unavailable, StepOutcome::failure().reason("cannot open " + folder.string())};
  if (const int error = flock_now(fd.get()); error != 0) {
    if (error == EWOULDBLOCK) return {Taken::InUse, {}};
    return {Taken::Unavailable, StepOutcome{false, error}.reason("cannot lock " + folder.string())};
  }
  // The new lock is taken before the old one goes, so that the file is
  // never without one.
  held.folder = LockedInode{std::move(fd), info.st_dev, info.st_ino};
  return {};
}

// Only a regular file is opened: opening a FIFO or a device to lock it
// would read from it or wake it.
LockStep lock_file(HeldLocks& held, const fs::path& target) {
  struct stat info {};
  if (::stat(target.c_str(), &info) != 0 || !S_ISREG(info.st_mode)) {
    held.file.reset();
    return {};
  }
  if (held.file && held.file->on(info)) return {};
  constexpr int kFlags = O_CLOEXEC | O_NOCTTY | O_NONBLOCK;
  base::FileDescriptor fd(::open(target.c_str(), O_RDONLY | kFlags));
  if (!fd.valid()) fd = base::FileDescriptor(::open(target.c_str(), O_WRONLY | kFlags));
  // A file this program can neither read nor write it will not write over.
  if (!fd.valid() || ::fstat(fd.get(), &info) != 0) return {};
  if (const int error = flock_now(fd.get()); error != 0)
    return error == EWOULDBLOCK ? LockStep{Taken::InUse, {}} : LockStep{};
  held.file = LockedInode{std::move(fd), info.st_dev, info.st_ino};
  return {};
}

LockStep follow_data_file(HeldLocks& held, const fs::path& data_file) {
  const auto target = target_of(data_file);
  if (auto folder = lock_folder(held, existing_folder(target)); folder.taken != Taken::Held) return folder;
  return lock_file(held, target);
}

}  // namespace

DataFileLockAttempt lock_data_file(const fs::path& data_file) {
  auto held = std::make_shared<HeldLocks>();
  auto step = follow_data_file(*held, data_file);
  if (step.taken == Taken::InUse) return DataFileInUse{};
  if (step.taken == Taken::Unavailable) return DataFileLockUnavailable{std::move(step.reason)};
  std::lock_guard registry(registry_mutex);
  registered = held;
  return DataFileLock(std::move(held));
}

StepOutcome DataFileLock::follow(const fs::path& data_file) {
  std::lock_guard lock(held_->mutex);
  // A lock that cannot be had where the file is now leaves the program as
  // it started: with the locks it could get.
  if (follow_data_file(*held_, data_file).taken == Taken::InUse) return {false, 0, kInUse};
  return StepOutcome::success();
}

StepOutcome hold_data_file_lock(const fs::path& data_file) {
  std::shared_ptr<HeldLocks> held;
  {
    std::lock_guard registry(registry_mutex);
    held = registered.lock();
  }
  return held ? DataFileLock(std::move(held)).follow(data_file) : StepOutcome::success();
}

}  // namespace nelvi::tasks
