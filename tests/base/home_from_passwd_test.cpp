/*
 * Checks home_from_passwd against the account's own getpwuid entry: nullopt when the entry or its
 * home directory is missing or empty, the same directory otherwise.
 */
#include "base/home_from_passwd.hpp"

#include <gtest/gtest.h>
#include <pwd.h>
#include <unistd.h>

namespace nelvi::base {
namespace {

TEST(HomeFromPasswd, MatchesTheAccountRunningTheTests) {
  const passwd* entry = ::getpwuid(::getuid());
  if (entry == nullptr || entry->pw_dir == nullptr || *entry->pw_dir == '\0') {
    EXPECT_EQ(home_from_passwd(), std::nullopt);
  } else {
    EXPECT_EQ(home_from_passwd(), std::optional<std::string>(entry->pw_dir));
  }
}

}  // namespace
}  // namespace nelvi::base
