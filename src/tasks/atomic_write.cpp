#include "tasks/atomic_write.hpp"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "base/file_descriptor.hpp"
#include "tasks/file_io.hpp"
#include "tasks/temp_file.hpp"

namespace nelvi::tasks {
namespace {

// The old file's owner, group and permission bits carry over to its
// replacement. Only root may give a file to another user, and only to a
// group the process is in otherwise.
bool take_rules(int fd, const FileRules& rules) {
  struct stat fresh {};
  if (::fstat(fd, &fresh) != 0) return false;
  if ((fresh.st_uid != rules.owner || fresh.st_gid != rules.group) &&
      ::fchown(fd, rules.owner, rules.group) != 0) {
    return false;
  }
  return ::fchmod(fd, rules.mode & 07777) == 0;
}

ReplaceOutcome fill_and_install(int fd, const std::filesystem::path& temp,
                                const std::filesystem::path& target, const std::optional<FileRules>& existing,
                                TextPieces text) {
  if (existing && !take_rules(fd, *existing)) return ReplaceOutcome::CannotKeepRules;
  if (!write_all(fd, text)) return ReplaceOutcome::Failed;
  if (::fsync(fd) != 0) return ReplaceOutcome::Failed;
  if (::rename(temp.c_str(), target.c_str()) != 0) return ReplaceOutcome::Failed;
  return ReplaceOutcome::Replaced;
}

}  // namespace

ReplaceOutcome replace_file_atomically(const std::filesystem::path& target,
                                       const std::optional<FileRules>& existing, TextPieces text) {
  // A replacement starts private and gets the old file's bits before it
  // holds any text.
  auto temp = create_temp_beside(target, existing ? 0600 : 0666);
  if (temp.fd < 0) {
    const bool folder_closed = temp.error == EACCES || temp.error == EPERM;
    return existing && folder_closed ? ReplaceOutcome::CannotKeepRules : ReplaceOutcome::Failed;
  }
  // Closed only after the rename, so its lock covers the temporary name for
  // as long as that name exists.
  base::FileDescriptor fd(temp.fd);
  const auto outcome = fill_and_install(fd.get(), temp.path, target, existing, text);
  if (outcome != ReplaceOutcome::Replaced) {
    ::unlink(temp.path.c_str());
    return outcome;
  }
  fd.close();
  // The rename is done and the new text flushed; a directory that cannot
  // be flushed does not undo that, so it is not reported.
  sync_directory(target.parent_path());
  return ReplaceOutcome::Replaced;
}

}  // namespace nelvi::tasks
