/*
 * Tests lock_data_file, which returns either a DataFileLock or DataFileInUse for a data file path.
 * The fixture makes a fresh temporary root holding a runtime folder and a data file path under
 * share/nelvi, and removes the root afterwards. RuntimeDirAs swaps XDG_RUNTIME_DIR for one scope.
 * The tests check that one file has one lock however it is reached, that no lock files are made,
 * and that a missing folder is stood for by an existing one above. They also check how
 * hold_data_file_lock and follow move a lock onto a folder made by a save.
 */
#include "tasks/data_file_lock.hpp"

#include <gtest/gtest.h>
#include <sched.h>
#include <stdlib.h>
#include <sys/mount.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fstream>
#include <functional>
#include <optional>
#include <stdexcept>

namespace nelvi::tasks {
namespace {

namespace fs = std::filesystem;

// Sets or unsets XDG_RUNTIME_DIR and puts it back afterwards.
class RuntimeDirAs {
 public:
  // The old value is saved before anything is changed, so the destructor can restore it; an empty
  // optional unsets the variable.
  explicit RuntimeDirAs(const std::optional<std::string>& value) {
    if (const char* old = std::getenv("XDG_RUNTIME_DIR")) old_ = old;
    value ? ::setenv("XDG_RUNTIME_DIR", value->c_str(), 1) : ::unsetenv("XDG_RUNTIME_DIR");
  }
  // Restores the value seen at construction, or unsets the variable if it was not set then.
  ~RuntimeDirAs() { old_ ? ::setenv("XDG_RUNTIME_DIR", old_->c_str(), 1) : ::unsetenv("XDG_RUNTIME_DIR"); }
  RuntimeDirAs(const RuntimeDirAs&) = delete;
  RuntimeDirAs& operator=(const RuntimeDirAs&) = delete;

 private:
  std::optional<std::string> old_;
};

// Sorting makes the listing independent of directory iteration order, so two snapshots of the same
// tree compare equal.
std::vector<std::string> tree_of(const fs::path& root) {
  std::vector<std::string> names;
  for (const auto& entry : fs::recursive_directory_iterator(root)) names.push_back(entry.path().string());
  std::sort(names.begin(), names.end());
  return names;
}

bool held(const DataFileLockAttempt& attempt) { return std::holds_alternative<DataFileLock>(attempt); }
bool in_use(const DataFileLockAttempt& attempt) { return std::holds_alternative<DataFileInUse>(attempt); }

// A second lock taken in this process stands for a second program: flock
// locks belong to the open file, not the process.
class DataFileLockTest : public ::testing::Test {
 protected:
  // mkdtemp rewrites the XXXXXX in the buffer in place and creates a folder with that unique name,
  // so the returned string is the folder it made.
  static fs::path make_root() {
    std::string pattern = (fs::temp_directory_path() / "nelvi-lock-XXXXXX").string();
    if (::mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("mkdtemp failed");
    return pattern;
  }
  // Errors are ignored so teardown never throws, even if a test left the tree half made.
  ~DataFileLockTest() override {
    std::error_code ignored;
    fs::remove_all(root_, ignored);
  }

  void write_data_file() {
    fs::create_directories(data_file_.parent_path());
    std::ofstream(data_file_) << "{}";
  }

  // root_ is declared first, so it is initialised before runtime_ and data_file_, which are built
  // from it.
  fs::path root_ = make_root();
  fs::path runtime_ = root_ / "runtime";
  fs::path data_file_ = root_ / "share" / "nelvi" / "nelvi.json";

  // Only the runtime folder is made here; a test that needs the data file on disk calls
  // write_data_file itself.
  void SetUp() override { fs::create_directory(runtime_); }
};

// Not even in a runtime folder that anyone may write, where another user
// could take the name first.
TEST_F(DataFileLockTest, ASecondClaimIsRefusedUntilTheFirstIsGivenAndNoLockFileIsMade) {
  write_data_file();
  // perms::all makes the runtime folder readable, writable and searchable by everyone.
  fs::permissions(runtime_, fs::perms::all);
  const RuntimeDirAs env(runtime_.string());
  const auto before = tree_of(root_);
  std::optional<DataFileLockAttempt> first = lock_data_file(data_file_);
  ASSERT_TRUE(held(*first));
  EXPECT_TRUE(in_use(lock_data_file(data_file_)));
  // Destroying the first attempt releases its lock, so the next claim must succeed.
  first.reset();
  EXPECT_TRUE(held(lock_data_file(data_file_)));
  EXPECT_EQ(tree_of(root_), before) << "nothing is made, in the runtime folder or beside the file";
}

TEST_F(DataFileLockTest, OneFileHasOneLockHoweverItIsReachedAndWhateverTheEnvironment) {
  write_data_file();
  fs::create_directory_symlink(data_file_.parent_path(), root_ / "linked");
  fs::create_directories(root_ / "hard" / "nelvi");
  fs::create_hard_link(data_file_, root_ / "hard" / "nelvi" / "nelvi.json");
  fs::create_directories(root_ / "elsewhere");
  fs::create_symlink(data_file_, root_ / "elsewhere" / "nelvi.json");
  struct Case {
    const char* name;
    fs::path other;
    bool same;
  };
  const Case cases[] = {
      {"the same path", data_file_, true},
      {"with dots and doubled slashes", root_ / "share" / "." / "nelvi" / ".." / "nelvi" / "" / "nelvi.json",
       true},
      {"through a linked folder", root_ / "linked" / "nelvi.json", true},
      {"a hard link in another folder", root_ / "hard" / "nelvi" / "nelvi.json", true},
      {"a symbolic link in another folder", root_ / "elsewhere" / "nelvi.json", true},
      {"another data file", root_ / "other" / "nelvi" / "nelvi.json", false},
  };
  // Four environment states: the test's runtime folder, unset, empty and relative. Every pair is
  // tried, one for the first claim and one for the second.
  const std::optional<std::string> runtime_dirs[] = {runtime_.string(), std::nullopt, "", "relative"};
  for (const auto& first_runtime : runtime_dirs) {
    for (const auto& second_runtime : runtime_dirs) {
      for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.name) + ", XDG_RUNTIME_DIR " + first_runtime.value_or("unset") + " then " +
                     second_runtime.value_or("unset"));
        std::optional<DataFileLockAttempt> first;
        {
          // This scope restores the environment before the second claim, so the first lock is held
          // while the variable changes under it.
          RuntimeDirAs env(first_runtime);
          first = lock_data_file(data_file_);
        }
        ASSERT_TRUE(held(*first));
        RuntimeDirAs env(second_runtime);
        // Same-file cases must be refused and the other data file granted. The temporary attempt
        // is released at the end of this statement, and first is released when the loop iteration
        // ends.
        EXPECT_EQ(in_use(lock_data_file(c.other)), c.same);
      }
    }
  }
}

// The parent holds the lock; a child in a mount namespace of its own mounts
// the data folder elsewhere and tries the file there.
TEST_F(DataFileLockTest, AFolderMountedElsewhereIsTheSameFolder) {
  write_data_file();
  const auto mounted = root_ / "mounted";
  fs::create_directory(mounted);
  const auto first = lock_data_file(data_file_);
  ASSERT_TRUE(held(first));
  // 77 is the exit code by which the child reports that it could not set up the mount, so the test
  // is skipped rather than failed.
  constexpr int kSkip = 77;
  const pid_t child = ::fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    // The child enters its own mount namespace and makes every mount private, so the bind mount of
    // the data folder onto mounted is not seen by the parent.
    if (::unshare(CLONE_NEWNS) != 0 || ::mount("none", "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0 ||
        ::mount(data_file_.parent_path().c_str(), mounted.c_str(), nullptr, MS_BIND, nullptr) != 0) {
      ::_exit(kSkip);
    }
    ::unsetenv("XDG_RUNTIME_DIR");
    ::_exit(in_use(lock_data_file(mounted / "nelvi.json")) ? 0 : 1);
  }
  int status = 0;
  ASSERT_EQ(::waitpid(child, &status, 0), child);
  ASSERT_TRUE(WIFEXITED(status));
  if (WEXITSTATUS(status) == kSkip) GTEST_SKIP() << "no bind mount here (it takes root in a mount namespace)";
  EXPECT_EQ(WEXITSTATUS(status), 0) << "the second program through the mount is refused";
}

TEST_F(DataFileLockTest, AMissingFolderIsStoodForByTheOneAboveUntilASaveMakesIt) {
  // Neither share/nelvi nor the file exists yet, so the lock must be taken without making either.
  const auto before = tree_of(root_);
  const auto first = lock_data_file(data_file_);
  ASSERT_TRUE(held(first));
  EXPECT_EQ(tree_of(root_), before) << "no folder and no file made";
  EXPECT_TRUE(in_use(lock_data_file(data_file_))) << "two first starts on one file";

  // The first save makes the folder and the file; the lock goes with them.
  write_data_file();
  // After the save has made the folder and file, hold_data_file_lock moves the held lock onto
  // them, and ok reports success.
  ASSERT_TRUE(hold_data_file_lock(data_file_).ok);
  EXPECT_TRUE(in_use(lock_data_file(data_file_))) << "a start once the folder is there";
  fs::create_directories(root_ / "hard" / "nelvi");
  fs::create_hard_link(data_file_, root_ / "hard" / "nelvi" / "nelvi.json");
  EXPECT_TRUE(in_use(lock_data_file(root_ / "hard" / "nelvi" / "nelvi.json")))
      << "a start through a link made after the first save";
  // A data file under share that still has no folder of its own is granted, so the first lock no
  // longer blocks it.
  EXPECT_TRUE(held(lock_data_file(root_ / "share" / "other" / "nelvi" / "nelvi.json")))
      << "the folder above that stood in is let go";
}

TEST_F(DataFileLockTest, ASaveIsRefusedWhenAnotherProgramTookTheFolderItMade) {
  // This claim is taken while the data folder is still missing.
  auto first = lock_data_file(data_file_);
  ASSERT_TRUE(held(first));
  // Another program starts between the making of the folder and the write.
  write_data_file();
  // The second claim succeeds because nothing is locked on the folder that was just made.
  const auto second = lock_data_file(data_file_);
  ASSERT_TRUE(held(second)) << "no one held the new folder yet";
  auto* first_lock = std::get_if<DataFileLock>(&first);
  ASSERT_NE(first_lock, nullptr);
  // follow tries to carry the first lock onto the now existing file. It fails because the second
  // claim holds that file, and reason("") gives the refusal text checked below.
  const auto followed = first_lock->follow(data_file_);
  EXPECT_FALSE(followed.ok);
  EXPECT_EQ(followed.reason(""), "cannot write it: it is in use by another nelvi");
}

}  // namespace
}  // namespace nelvi::tasks
