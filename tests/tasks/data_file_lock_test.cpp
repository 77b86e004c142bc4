#include "tasks/data_file_lock.hpp"

#include <gtest/gtest.h>
#include <stdlib.h>
#include <unistd.h>

#include <optional>
#include <stdexcept>

namespace nelvi::tasks {
namespace {

namespace fs = std::filesystem;

class DataFileLockTest : public ::testing::Test {
 protected:
  static fs::path make_root() {
    std::string pattern = (fs::temp_directory_path() / "nelvi-lock-XXXXXX").string();
    if (::mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("mkdtemp failed");
    return pattern;
  }
  ~DataFileLockTest() override {
    std::error_code ignored;
    fs::remove_all(root_, ignored);
  }

  DataFileLockAttempt lock(const fs::path& data_file) { return lock_data_file(data_file, runtime_.string()); }

  fs::path root_ = make_root();
  fs::path runtime_ = root_ / "runtime";
  fs::path data_file_ = root_ / "share" / "nelvi" / "nelvi.json";

  void SetUp() override { fs::create_directory(runtime_); }
};

// A second open of the lock file in this process stands for a second
// program: flock locks belong to the open file, not the process.
TEST_F(DataFileLockTest, ASecondClaimIsRefusedUntilTheFirstIsGiven) {
  std::optional<DataFileLockAttempt> first = lock(data_file_);
  ASSERT_TRUE(std::holds_alternative<DataFileLock>(*first));
  EXPECT_TRUE(std::holds_alternative<DataFileInUse>(lock(data_file_)));
  first.reset();
  EXPECT_TRUE(std::holds_alternative<DataFileLock>(lock(data_file_)))
      << "the lock file left behind is reused";
  EXPECT_FALSE(fs::exists(data_file_.parent_path())) << "the data folder is neither made nor touched";
}

TEST_F(DataFileLockTest, OneFileByAnyPathHasOneLock) {
  fs::create_directories(data_file_.parent_path());
  fs::create_directory_symlink(data_file_.parent_path(), root_ / "linked");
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
      {"another data file", root_ / "other" / "nelvi" / "nelvi.json", false},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(lock_file_path(c.other, runtime_.string()) == lock_file_path(data_file_, runtime_.string()),
              c.same)
        << c.name;
    const auto held = lock(data_file_);
    ASSERT_TRUE(std::holds_alternative<DataFileLock>(held)) << c.name;
    EXPECT_EQ(std::holds_alternative<DataFileInUse>(lock(c.other)), c.same) << c.name;
  }
}

TEST_F(DataFileLockTest, TheLockLiesInTheRuntimeFolderOrAPrivateOneUnderTmp) {
  EXPECT_EQ(lock_file_path(data_file_, runtime_.string()).parent_path(), runtime_);
  const fs::path fallback = "/tmp/nelvi-" + std::to_string(::getuid());
  for (const std::optional<std::string>& runtime :
       {std::optional<std::string>{}, std::optional<std::string>{""},
        std::optional<std::string>{"relative/dir"}}) {
    EXPECT_EQ(lock_file_path(data_file_, runtime).parent_path(), fallback) << runtime.value_or("(unset)");
  }
  const auto held = lock_data_file(data_file_, std::nullopt);
  ASSERT_TRUE(std::holds_alternative<DataFileLock>(held));
  EXPECT_EQ(fs::status(fallback).permissions() & fs::perms::all, fs::perms::owner_all);
  EXPECT_TRUE(std::holds_alternative<DataFileInUse>(lock_data_file(data_file_, std::nullopt)));
  std::error_code ignored;
  fs::remove(lock_file_path(data_file_, std::nullopt), ignored);
}

}  // namespace
}  // namespace nelvi::tasks
