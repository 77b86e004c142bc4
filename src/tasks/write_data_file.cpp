#include "tasks/write_data_file.hpp"

#include <fcntl.h>
#include <sys/stat.h>

#include <cerrno>
#include <chrono>

#include "base/file_descriptor.hpp"
#include "tasks/atomic_write.hpp"
#include "tasks/file_io.hpp"
#include "tasks/set_aside.hpp"
#include "tasks/temp_file.hpp"
#include "tasks/write_in_place.hpp"

namespace nelvi::tasks {
namespace {

bool write_regular_file(const std::filesystem::path& target, int fd, const struct stat& info,
                        TextPieces text) {
  // A replacement would be a new file that the other names do not share.
  if (info.st_nlink > 1) return write_in_place(fd, text);
  const FileRules rules{info.st_uid, info.st_gid, info.st_mode};
  switch (replace_file_atomically(target, rules, text)) {
    case ReplaceOutcome::Replaced:
      return true;
    case ReplaceOutcome::CannotKeepRules:
      return write_in_place(fd, text);
    case ReplaceOutcome::Failed:
      return false;
  }
  return false;
}

}  // namespace

bool write_data_file(const std::filesystem::path& path, TextPieces text, bool set_aside_existing) {
  const auto target = follow_symlinks(path);
  if (!target) return false;
  // Opened for writing without truncating: whether the process may write
  // what stands there is asked without changing it. Without blocking, so a
  // FIFO with no reader fails instead of waiting for one.
  base::FileDescriptor existing(
      ::open(target->c_str(), O_WRONLY | O_CLOEXEC | O_NOCTTY | O_NOFOLLOW | O_NONBLOCK));
  bool written = false;
  if (!existing.valid()) {
    if (errno != ENOENT) return false;
    written = replace_file_atomically(*target, std::nullopt, text) == ReplaceOutcome::Replaced;
  } else {
    struct stat info {};
    if (::fstat(existing.get(), &info) != 0) return false;
    if (!S_ISREG(info.st_mode)) return write_in_place(existing.get(), text);
    if (set_aside_existing) {
      existing.close();
      if (set_aside_file(*target, std::chrono::system_clock::now()) == SetAsideResult::Failed) return false;
      return write_data_file(*target, text, false);
    }
    written = write_regular_file(*target, existing.get(), info, text);
  }
  if (written) remove_leftover_temp_files(*target);
  return written;
}

}  // namespace nelvi::tasks
