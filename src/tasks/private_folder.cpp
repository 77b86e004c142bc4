#include "tasks/private_folder.hpp"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <string>

namespace nelvi::tasks {
namespace {

// Group and others may not write it; a folder under /tmp may not even be
// read by them.
bool ours_alone(const std::filesystem::path& folder, mode_t others_may_not) {
  struct stat info {};
  if (::lstat(folder.c_str(), &info) != 0) return false;
  return S_ISDIR(info.st_mode) && info.st_uid == ::geteuid() && (info.st_mode & others_may_not) == 0;
}

std::filesystem::path runtime_folder() {
  const char* value = std::getenv("XDG_RUNTIME_DIR");
  if (value == nullptr || value[0] != '/') return {};
  return value;
}

std::filesystem::path tmp_folder() { return "/tmp/nelvi-" + std::to_string(::geteuid()); }

}  // namespace

std::vector<std::filesystem::path> private_folders(bool create) {
  std::vector<std::filesystem::path> folders;
  if (const auto runtime = runtime_folder(); !runtime.empty() && ours_alone(runtime, 022))
    folders.push_back(runtime);
  const auto tmp = tmp_folder();
  // Made only when nothing better is there.
  if (create && folders.empty() && ::mkdir(tmp.c_str(), 0700) != 0 && errno != EEXIST) return folders;
  if (ours_alone(tmp, 077)) folders.push_back(tmp);
  return folders;
}

}  // namespace nelvi::tasks
