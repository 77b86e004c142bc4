/*
 * Checks that private_folders(false) puts the folder named by XDG_RUNTIME_DIR first only when that
 * value is an absolute path to a real folder, not a link, owned by the effective user and closed
 * to everyone else; any other value must keep it out of first place.
 */
#include "tasks/private_folder.hpp"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include "storage_test_support.hpp"

namespace nelvi::tasks::testing {
namespace {

// Copies of a data file's text may lie in the runtime folder only when no
// one else can put or change a file there.
TEST(PrivateFolders, TheRuntimeFolderCountsOnlyWhenItIsARealFolderOfOursAloneToWrite) {
  TempDir temp;
  const auto ours = temp.path() / "ours";
  const auto open_to_all = temp.path() / "open";
  const auto others = temp.path() / "others";
  const auto link = temp.path() / "link";
  for (const auto& dir : {ours, open_to_all, others}) fs::create_directory(dir);
  fs::permissions(ours, fs::perms::owner_all);
  // fs::permissions sets the bits exactly as given, with no umask applied, so this folder really
  // is 0777.
  fs::permissions(open_to_all, fs::perms::all);
  fs::permissions(others, fs::perms::owner_all);
  fs::create_directory_symlink(ours, link);
  // Only root can give a folder away, so without root the "others" folder stays ours and its case
  // is skipped below.
  const bool root = ::geteuid() == 0;
  if (root) {
    ASSERT_EQ(::chown(others.c_str(), 65534, 65534), 0);
  }
  struct Case {
    const char* name;
    std::optional<std::string> runtime_dir;
    bool used;
  };
  const Case cases[] = {
      {"a folder of ours, 0700", ours.string(), true},
      {"a folder anyone may write", open_to_all.string(), false},
      {"a folder of another user", others.string(), false},
      {"a link to a folder of ours", link.string(), false},
      {"a relative path", std::string("ours"), false},
      {"empty", std::string(), false},
  };
  for (const auto& c : cases) {
    if (c.runtime_dir == others.string() && !root) continue;  // cannot make one without root
    ScopedEnv env("XDG_RUNTIME_DIR", c.runtime_dir);
    const auto folders = private_folders(false);
    EXPECT_EQ(!folders.empty() && folders.front() == fs::path(*c.runtime_dir), c.used) << c.name;
  }
}

}  // namespace
}  // namespace nelvi::tasks::testing
