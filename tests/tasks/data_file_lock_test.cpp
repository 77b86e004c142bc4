#include "tasks/data_file_lock.hpp"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <fstream>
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

  fs::path root_ = make_root();
  fs::path data_file_ = root_ / "share" / "nelvi" / "nelvi.json";
};

// A second open of the lock file in this process stands for a second
// program: flock locks belong to the open file, not the process.
TEST_F(DataFileLockTest, ASecondClaimIsRefusedUntilTheFirstIsGiven) {
  std::optional<DataFileLockAttempt> first = lock_data_file(data_file_);
  ASSERT_TRUE(std::holds_alternative<DataFileLock>(*first));
  EXPECT_TRUE(fs::is_directory(data_file_.parent_path())) << "the missing folder is created for the lock";
  EXPECT_TRUE(fs::exists(lock_file_path(data_file_)));
  EXPECT_FALSE(fs::exists(data_file_)) << "the data file itself is not made";

  EXPECT_TRUE(std::holds_alternative<DataFileInUse>(lock_data_file(data_file_)));
  first.reset();
  EXPECT_TRUE(std::holds_alternative<DataFileLock>(lock_data_file(data_file_))) << "the lock file left behind is reused";
}

TEST_F(DataFileLockTest, TheLockFileStandsBesideTheDataFile) {
  EXPECT_EQ(lock_file_path("/d/nelvi/nelvi.json"), fs::path("/d/nelvi/nelvi.json.lock"));
  EXPECT_EQ(lock_file_path("nelvi.json"), fs::path("nelvi.json.lock"));
}

TEST_F(DataFileLockTest, NoFolderForTheLockIsReportedWithItsReason) {
  fs::create_directories(data_file_.parent_path().parent_path());
  std::ofstream(data_file_.parent_path()) << "in the way";
  const auto attempt = lock_data_file(data_file_);
  const auto* unavailable = std::get_if<DataFileLockUnavailable>(&attempt);
  ASSERT_NE(unavailable, nullptr);
  EXPECT_TRUE(unavailable->reason.starts_with("cannot create its folder: ")) << unavailable->reason;
}

}  // namespace
}  // namespace nelvi::tasks
