/*
 * Looks up the real user's home directory with the reentrant getpwuid_r into a local buffer.
 */
#include "base/home_from_passwd.hpp"

#include <pwd.h>
#include <unistd.h>

#include <vector>

namespace nelvi::base {

std::optional<std::string> home_from_passwd() {
  const long suggested = sysconf(_SC_GETPW_R_SIZE_MAX);
  // sysconf gives -1 when it states no limit; 512 bytes are used then.
  std::vector<char> buffer(suggested > 0 ? static_cast<std::size_t>(suggested) : 512);
  passwd entry{};
  passwd* found = nullptr;
  if (getpwuid_r(getuid(), &entry, buffer.data(), buffer.size(), &found) != 0) return std::nullopt;
  if (found == nullptr || found->pw_dir == nullptr || *found->pw_dir == '\0') return std::nullopt;
  return std::string(found->pw_dir);
}

}  // namespace nelvi::base
