#include "tasks/set_aside.hpp"

#include <fcntl.h>
#include <stdio.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>

#include "base/utc8.hpp"
#include "tasks/file_io.hpp"

namespace nelvi::tasks {
namespace {

constexpr auto kLocalOffset = std::chrono::seconds(base::utc8_offset_seconds);
constexpr int kMaxAttempts = 1000;

std::string local_stamp(std::chrono::system_clock::time_point now) {
  using namespace std::chrono;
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
int rename_no_replace(const std::filesystem::path& from, const std::filesystem::path& to) {
  if (::renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0) return 0;
  if (errno != EINVAL && errno != ENOSYS) return errno;
  if (::link(from.c_str(), to.c_str()) != 0) return errno;
  if (::unlink(from.c_str()) != 0) {
    int error = errno;
    ::unlink(to.c_str());
    return error;
  }
  return 0;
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

SetAsideResult set_aside_file(const std::filesystem::path& path, std::chrono::system_clock::time_point now) {
  auto target = follow_symlinks(path);
  if (!target) return SetAsideResult::Failed;
  struct stat info {};
  if (::lstat(target->c_str(), &info) != 0) {
    return errno == ENOENT || errno == ENOTDIR ? SetAsideResult::NothingThere : SetAsideResult::Failed;
  }
  if (!S_ISREG(info.st_mode)) return SetAsideResult::NotRegularFile;
  const std::string file_name = target->filename().string();
  for (int attempt = 0; attempt < kMaxAttempts; ++attempt) {
    auto aside = target->parent_path() / set_aside_name(file_name, now, attempt);
    int result = rename_no_replace(*target, aside);
    if (result == 0) {
      sync_directory(target->parent_path());
      return SetAsideResult::MovedAside;
    }
    if (result != EEXIST) return SetAsideResult::Failed;
  }
  return SetAsideResult::Failed;
}

}  // namespace nelvi::tasks
