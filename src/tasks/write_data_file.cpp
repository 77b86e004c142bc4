#include "tasks/write_data_file.hpp"

#include <fcntl.h>
#include <sys/stat.h>

#include <cerrno>
#include <chrono>
#include <optional>

#include "base/file_descriptor.hpp"
#include "tasks/atomic_write.hpp"
#include "tasks/last_good_copy.hpp"
#include "tasks/set_aside.hpp"
#include "tasks/temp_file.hpp"
#include "tasks/text_fingerprint.hpp"
#include "tasks/write_in_place.hpp"

namespace nelvi::tasks {
namespace {

namespace fs = std::filesystem;

constexpr int kOpenFlags = O_CLOEXEC | O_NOCTTY | O_NOFOLLOW;

// A regular file is opened for reading too, so that its text can be kept
// while it is written in place. Anything else is opened without blocking, so
// that a FIFO with no reader fails instead of waiting for one. Neither
// truncates: whether the process may write it is asked without changing it.
base::FileDescriptor open_for_writing(const fs::path& target) {
  struct stat named {};
  if (::lstat(target.c_str(), &named) == 0 && S_ISREG(named.st_mode)) {
    base::FileDescriptor fd(::open(target.c_str(), O_RDWR | kOpenFlags));
    if (fd.valid() || errno != EACCES) return fd;
    return base::FileDescriptor(::open(target.c_str(), O_WRONLY | kOpenFlags));
  }
  return base::FileDescriptor(::open(target.c_str(), O_WRONLY | O_NONBLOCK | kOpenFlags));
}

constexpr std::string_view kNoReader = "cannot write it: it is a FIFO that no program reads";

// ENXIO alone would read "No such device or address".
StepOutcome open_failure(const fs::path& target) {
  const int error = errno;
  struct stat info {};
  if (error == ENXIO && ::lstat(target.c_str(), &info) == 0) {
    if (S_ISFIFO(info.st_mode)) return {false, 0, kNoReader};
    if (S_ISSOCK(info.st_mode)) return {false, 0, "cannot write it: it is a socket"};
  }
  return {false, error};
}

// Copies left by a write that was cut off: the one that stands for a torn
// file stays, named after the text written now, until the file holds a
// whole text again; stale ones go at once.
struct Copies {
  std::optional<CopyText> kept;
};

StepOutcome settle_copies(const fs::path& target, const struct stat* file, int fd, TextPieces text,
                          Copies& copies, const FileCalls& calls) {
  auto found = find_last_good_copies(target, file);
  if (found.empty()) return StepOutcome::success();
  copies.kept = copy_to_trust(fd >= 0 ? read_open_file(fd) : std::nullopt, found);
  std::erase_if(found, [&](const auto& c) { return copies.kept && c.path == copies.kept->copy.path; });
  remove_copies(found, calls);
  if (!copies.kept) return StepOutcome::success();
  return rename_copy_for(copies.kept->copy, fingerprint_of(text), calls);
}

void drop_kept(const Copies& copies, const FileCalls& calls) {
  if (copies.kept) remove_copies({copies.kept->copy}, calls);
}

StepOutcome create_file(const fs::path& target, TextPieces text, const FileCalls& calls) {
  Copies copies;
  if (auto settled = settle_copies(target, nullptr, -1, text, copies, calls); !settled.ok) return settled;
  if (replace_file_atomically(target, std::nullopt, text) != ReplaceOutcome::Replaced)
    return StepOutcome::failure();
  drop_kept(copies, calls);
  return StepOutcome::success();
}

StepOutcome write_regular_file(const fs::path& target, int fd, const struct stat& info, TextPieces text,
                               const FileCalls& calls) {
  Copies copies;
  if (auto settled = settle_copies(target, &info, fd, text, copies, calls); !settled.ok) return settled;
  // A replacement would be a new file that the other names do not share.
  if (info.st_nlink > 1) return write_regular_in_place(target, fd, info, text, std::move(copies.kept), calls);
  const FileRules rules{info.st_uid, info.st_gid, info.st_mode};
  switch (replace_file_atomically(target, rules, text)) {
    case ReplaceOutcome::Replaced:
      drop_kept(copies, calls);
      return StepOutcome::success();
    case ReplaceOutcome::CannotKeepRules:
      return write_regular_in_place(target, fd, info, text, std::move(copies.kept), calls);
    case ReplaceOutcome::Failed:
      return StepOutcome::failure();
  }
  return StepOutcome::failure();
}

StepOutcome write_target(const fs::path& target, TextPieces text, const FileCalls& calls) {
  auto fd = open_for_writing(target);
  if (!fd.valid()) return errno == ENOENT ? create_file(target, text, calls) : open_failure(target);
  struct stat info {};
  if (::fstat(fd.get(), &info) != 0) return StepOutcome::failure();
  if (!S_ISREG(info.st_mode)) return write_through(fd.get(), text);
  return write_regular_file(target, fd.get(), info, text, calls);
}

bool missing(const fs::path& path) {
  struct stat info {};
  return ::lstat(path.c_str(), &info) != 0 && errno == ENOENT;
}

// Moves `what` aside and writes the file at `at` instead.
DataFileWrite write_in_its_place(const fs::path& what, const fs::path& at, TextPieces text,
                                 const FileCalls& calls) {
  const auto moved = move_aside(what, std::chrono::system_clock::now());
  if (moved.result != SetAsideResult::MovedAside) return {moved.failure, {}};
  return {write_target(at, text, calls), moved.aside};
}

// After a failed load: what stands there is kept before anything is
// written, and what cannot be written is moved out of the way.
DataFileWrite write_over_unloadable(const fs::path& path, const std::optional<fs::path>& target,
                                    TextPieces text, const FileCalls& calls) {
  if (!target) return write_in_its_place(path, path, text, calls);
  const auto aside = set_aside_unloadable(*target, std::chrono::system_clock::now(), calls);
  if (aside.result == SetAsideResult::Failed) return {aside.failure, {}};
  if (!aside.aside.empty()) return {write_target(*target, text, calls), aside.aside};
  const bool dangling = *target != path && missing(*target);
  auto written = write_target(*target, text, calls);
  if (written.ok) return {written, {}};
  if (dangling) return write_in_its_place(path, path, text, calls);
  if (written.what == kNoReader) return write_in_its_place(*target, *target, text, calls);
  return {written, {}};
}

}  // namespace

DataFileWrite write_data_file(const fs::path& path, TextPieces text, bool set_aside_existing,
                              const FileCalls& calls) {
  const auto target = follow_symlinks(path);
  if (!target && !set_aside_existing) return {StepOutcome::failure(), {}};
  remove_leftover_temp_files(target.value_or(path));
  if (set_aside_existing) return write_over_unloadable(path, target, text, calls);
  return {write_target(*target, text, calls), {}};
}

}  // namespace nelvi::tasks
