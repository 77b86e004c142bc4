/*
 * Keeps a data file that failed to load from being written over by giving it, or a copy of its
 * text, a new name in the same directory. set_aside_unloadable looks at the path with lstat and
 * chooses: leave devices and FIFOs in place, copy the text of a readable regular file with several
 * links into a flushed temporary file and rename that, or rename the entry itself. Every rename
 * goes through take_aside_name, which tries the numbered names from set_aside_name until one is
 * free and never replaces an existing name. Each failure carries its errno and a short description
 * in a StepOutcome.
 */
#include "tasks/set_aside.hpp"

#include <fcntl.h>
#include <stdio.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <optional>

#include "base/file_descriptor.hpp"
#include "base/utc8.hpp"
#include "tasks/file_io.hpp"
#include "tasks/temp_file.hpp"

namespace nelvi::tasks {
namespace {

namespace fs = std::filesystem;

// The stamp uses this fixed offset, not the system's time zone.
constexpr auto kLocalOffset = std::chrono::seconds(base::utc8_offset_seconds);
// Up to 1000 names per second of `now`: the plain stamp, then "-1" through "-999"; after that the
// search fails with EEXIST.
constexpr int kMaxAttempts = 1000;
constexpr std::string_view kCannotMove = "cannot move it aside";
constexpr std::string_view kCannotCopy = "cannot keep a copy of it aside";

std::string local_stamp(std::chrono::system_clock::time_point now) {
  using namespace std::chrono;
  // Seconds are floored before the offset is added, so the stamp never rounds up. Example: with an
  // 8 h offset, 00:30:05.7 UTC gives T083005 on the same date.
  const auto local = floor<seconds>(now) + kLocalOffset;
  const auto day = floor<days>(local);
  const year_month_day date(day);
  const hh_mm_ss time(local - day);
  char text[32];
  std::snprintf(text, sizeof text, "%04d%02u%02uT%02d%02d%02d", static_cast<int>(date.year()),
                static_cast<unsigned>(date.month()), static_cast<unsigned>(date.day()),
                static_cast<int>(time.hours().count()), static_cast<int>(time.minutes().count()),
                static_cast<int>(time.seconds().count()));
  return text;
}

// Renames without replacing; falls back to link()+unlink() on file systems
// without RENAME_NOREPLACE. Either way an existing name is never taken.
int rename_no_replace(const fs::path& from, const fs::path& to) {
  // With RENAME_NOREPLACE the kernel fails with EEXIST rather than replace; EINVAL or ENOSYS means
  // the flag is unsupported, and link() then keeps the same rule because it also fails with EEXIST
  // on an existing name.
  if (::renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0) return 0;
  if (errno != EINVAL && errno != ENOSYS) return errno;
  if (::link(from.c_str(), to.c_str()) != 0) return errno;
  // If the old name cannot be removed, the new link is removed again, so the file keeps only its
  // old name and the unlink error is reported.
  if (::unlink(from.c_str()) != 0) {
    int error = errno;
    ::unlink(to.c_str());
    return error;
  }
  return 0;
}

// Gives `from` the first free set-aside name of `target`.
SetAside take_aside_name(const fs::path& from, const fs::path& target,
                         std::chrono::system_clock::time_point now, SetAsideResult done,
                         std::string_view what) {
  const std::string file_name = target.filename().string();
  // Only EEXIST moves on to the next numbered name; any other error ends the search at once.
  for (int attempt = 0; attempt < kMaxAttempts; ++attempt) {
    auto aside = target.parent_path() / set_aside_name(file_name, now, attempt);
    const int error = rename_no_replace(from, aside);
    if (error == 0) {
      // The directory is synced so that the new name itself reaches the disk.
      sync_directory(target.parent_path());
      return {done, std::move(aside), {}};
    }
    if (error != EEXIST) return {SetAsideResult::Failed, {}, {false, error, what}};
  }
  return {SetAsideResult::Failed, {}, {false, EEXIST, what}};
}

// The text goes to a new file first, flushed, and only then takes the
// set-aside name: a name that is there always holds the whole text.
SetAside copy_aside(const fs::path& target, std::string_view text, std::chrono::system_clock::time_point now,
                    const FileCalls& calls) {
  auto temp = create_temp_beside(target, 0600);
  if (temp.fd < 0) return {SetAsideResult::Failed, {}, {false, temp.error, kCannotCopy}};
  base::FileDescriptor fd(temp.fd);
  const std::string_view pieces[] = {text};
  if (!write_all_at_start(calls, fd.get(), pieces) || calls.fsync(fd.get()) != 0) {
    // The failure is captured before unlink runs, so it keeps the errno of the failed write or
    // fsync, not unlink's.
    const auto failure = StepOutcome::failure(kCannotCopy);
    ::unlink(temp.path.c_str());
    return {SetAsideResult::Failed, {}, failure};
  }
  auto aside = take_aside_name(temp.path, target, now, SetAsideResult::CopiedAside, kCannotCopy);
  // On failure the temporary file is removed; on success it already carries the set-aside name.
  if (aside.result == SetAsideResult::Failed) ::unlink(temp.path.c_str());
  return aside;
}

// AT_EACCESS checks with the effective user and group ids.
bool may_write(const fs::path& file) { return ::faccessat(AT_FDCWD, file.c_str(), W_OK, AT_EACCESS) == 0; }

std::optional<std::string> readable_text(const fs::path& file) {
  // The flags keep the open from following a link or blocking; a failed open gives no text, and
  // the caller then moves the file aside.
  base::FileDescriptor fd(::open(file.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NOFOLLOW | O_NONBLOCK));
  if (!fd.valid()) return std::nullopt;
  return read_open_file(fd.get());
}

SetAside set_aside_regular_file(const fs::path& target, const struct stat& info,
                                std::chrono::system_clock::time_point now, const FileCalls& calls) {
  auto text = readable_text(target);
  if (text && !may_write(target))
    return {SetAsideResult::Failed, {}, StepOutcome::failure("cannot write it")};
  if (text && info.st_nlink > 1) return copy_aside(target, *text, now, calls);
  return move_aside(target, now);
}

}  // namespace

std::string set_aside_name(const std::string& file_name, std::chrono::system_clock::time_point now,
                           int attempt) {
  // Built by appending: g++ 12 warns falsely (-Wrestrict) on "-" + string.
  std::string name = file_name;
  name += ".broken-";
  name += local_stamp(now);
  if (attempt > 0) {
    name += '-';
    name += std::to_string(attempt);
  }
  return name;
}

SetAside move_aside(const fs::path& name, std::chrono::system_clock::time_point now) {
  return take_aside_name(name, name, now, SetAsideResult::MovedAside, kCannotMove);
}

SetAside set_aside_unloadable(const fs::path& target, std::chrono::system_clock::time_point now,
                              const FileCalls& calls) {
  struct stat info {};
  // lstat examines a symbolic link at the path itself, so the link is what gets moved.
  if (::lstat(target.c_str(), &info) != 0) {
    // ENOENT or ENOTDIR means nothing stands at the path.
    if (errno == ENOENT || errno == ENOTDIR) return {SetAsideResult::NothingThere, {}, {}};
    return {SetAsideResult::Failed, {}, StepOutcome::failure(kCannotMove)};
  }
  // Whether a FIFO has a reader shows when it is written: opening it to
  // ask would hand that reader an empty text.
  if (S_ISCHR(info.st_mode) || S_ISBLK(info.st_mode) || S_ISFIFO(info.st_mode))
    return {SetAsideResult::KeptInPlace, {}, {}};
  if (S_ISREG(info.st_mode)) return set_aside_regular_file(target, info, now, calls);
  return move_aside(target, now);
}

}  // namespace nelvi::tasks
