#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>

#include <thread>

#include "storage_test_support.hpp"
#include "tasks/set_aside.hpp"
#include "tasks/storage.hpp"

namespace nelvi::tasks::testing {
namespace {

using std::chrono::milliseconds;

class SaveStateTest : public StorageTest {
 protected:
  Completed<SaveResult> save(SavedState state, SaveOptions options = {}) {
    return run_to_completion(runtime_, save_state(std::move(state), options, runtime_.blocking()));
  }

  // Everything in the data directory except the data file: temporary files
  // left behind or files set aside.
  std::vector<std::string> stray_names() const {
    auto names = names_in(data_dir_);
    std::erase(names, "nelvi.json");
    return names;
  }
};

TEST_F(SaveStateTest, CreatesTheMissingDirectoriesAndWritesTheWholeText) {
  const mode_t old_umask = ::umask(027);
  const auto state = sample_state();
  auto result = save(state);
  ::umask(old_umask);

  EXPECT_TRUE(result.value.ok());
  EXPECT_EQ(read_file(data_file_), saved_state_to_json(state).value());
  EXPECT_EQ(permission_bits(data_dir_), 0750u);
  EXPECT_EQ(permission_bits(data_file_), 0640u);
  EXPECT_TRUE(stray_names().empty());
}

TEST_F(SaveStateTest, SavesAnEmptyTaskListLikeAnyOther) {
  const auto state = sample_state(0);
  ASSERT_TRUE(save(state).value.ok());
  EXPECT_EQ(read_file(data_file_), saved_state_to_json(state).value());
}

TEST_F(SaveStateTest, ReportsNoSoonerThanHalfASecondAfterTheWrite) {
  const auto expected = saved_state_to_json(sample_state(0));
  auto state = sample_state(0);
  std::optional<Clock::time_point> seen_written;
  std::atomic<bool> stop = false;
  std::thread watcher([&] {
    while (!stop) {
      std::error_code ignored;
      if (!seen_written && fs::exists(data_file_, ignored) && read_file(data_file_) == expected) {
        seen_written = Clock::now();
      }
      std::this_thread::sleep_for(milliseconds(1));
    }
  });
  auto result = save(state);
  stop = true;
  watcher.join();

  ASSERT_TRUE(result.value.ok());
  ASSERT_TRUE(seen_written.has_value());
  // The watcher sees the file a little after it is written, never before.
  EXPECT_GE(result.at - *seen_written, milliseconds(450));
}

TEST_F(SaveStateTest, SkipsThePauseWhenAskedTo) {
  const auto start = Clock::now();
  auto result = save(sample_state(), {.pause = false});
  EXPECT_TRUE(result.value.ok());
  EXPECT_LT(result.at - start, milliseconds(400));
}

TEST_F(SaveStateTest, AFileWhereTheDirectoryShouldBeFailsAtOnceAndWritesNothing) {
  fs::create_directories(data_dir_.parent_path());
  write_file(data_dir_, "in the way");
  const auto start = Clock::now();
  auto result = save(sample_state());

  EXPECT_EQ(result.value.error, SaveError::WriteFailed);
  EXPECT_LT(result.at - start, milliseconds(400));
  EXPECT_EQ(read_file(data_dir_), "in the way");
  EXPECT_EQ(names_in(data_dir_.parent_path()), std::vector<std::string>{"nelvi"});
}

TEST_F(SaveStateTest, ASnapshotWithoutAWrittenFormFailsBeforeTouchingTheDisk) {
  auto state = sample_state();
  state.timestamp.offset_seconds = 8 * 3600 + 30;  // a seconds part has no text
  const auto start = Clock::now();
  auto result = save(state);

  EXPECT_EQ(result.value.error, SaveError::Format);
  EXPECT_LT(result.at - start, milliseconds(400));
  EXPECT_TRUE(names_in(home_).empty());
}

TEST_F(SaveStateTest, KeepsThePermissionBitsOfAnExistingFile) {
  fs::create_directories(data_dir_);
  write_file(data_file_, "old");
  fs::permissions(data_file_, static_cast<fs::perms>(0640));
  ASSERT_TRUE(save(sample_state(), {.pause = false}).value.ok());
  EXPECT_EQ(permission_bits(data_file_), 0640u);
}

TEST_F(SaveStateTest, ReplacesTheTargetOfASymbolicLinkAndKeepsTheLink) {
  const auto elsewhere = temp_.path() / "synced";
  fs::create_directories(elsewhere);
  fs::create_directories(data_dir_);
  write_file(elsewhere / "real.json", "old");
  fs::create_symlink("../../../../synced/real.json", data_file_);
  const auto state = sample_state();
  ASSERT_TRUE(save(state, {.pause = false}).value.ok());

  EXPECT_TRUE(fs::is_symlink(data_file_));
  EXPECT_EQ(read_file(elsewhere / "real.json"), saved_state_to_json(state).value());
  EXPECT_EQ(names_in(elsewhere), std::vector<std::string>{"real.json"});
}

// A file size limit makes the write itself fail, also for root.
class FileSizeLimit {
 public:
  explicit FileSizeLimit(rlim_t bytes) {
    ::getrlimit(RLIMIT_FSIZE, &old_);
    old_handler_ = ::signal(SIGXFSZ, SIG_IGN);
    rlimit limited = old_;
    limited.rlim_cur = bytes;
    ::setrlimit(RLIMIT_FSIZE, &limited);
  }
  ~FileSizeLimit() {
    ::setrlimit(RLIMIT_FSIZE, &old_);
    ::signal(SIGXFSZ, old_handler_);
  }

 private:
  rlimit old_{};
  sighandler_t old_handler_;
};

TEST_F(SaveStateTest, AFailedWriteLeavesTheOldFileWholeAndNoTemporaryFile) {
  const auto old_state = sample_state(1);
  ASSERT_TRUE(save(old_state, {.pause = false}).value.ok());
  const auto old_text = read_file(data_file_);

  const auto start = Clock::now();
  Completed<SaveResult> result;
  {
    FileSizeLimit limit(old_text.size() + 16);
    result = save(sample_state(200));
  }
  EXPECT_EQ(result.value.error, SaveError::WriteFailed);
  EXPECT_LT(result.at - start, milliseconds(400));
  EXPECT_EQ(read_file(data_file_), old_text);
  EXPECT_TRUE(stray_names().empty());
}

TEST_F(SaveStateTest, SetsAsideTheFileThatFailedToLoadInsteadOfReplacingIt) {
  fs::create_directories(data_dir_);
  write_file(data_file_, "first broken");
  ASSERT_TRUE(save(sample_state(), {.set_aside_existing = true, .pause = false}).value.ok());
  write_file(data_file_, "second broken");
  const auto state = sample_state();
  ASSERT_TRUE(save(state, {.set_aside_existing = true, .pause = false}).value.ok());

  EXPECT_EQ(read_file(data_file_), saved_state_to_json(state).value());
  auto aside = stray_names();
  ASSERT_EQ(aside.size(), 2u);
  std::vector<std::string> contents;
  for (const auto& name : aside) {
    EXPECT_TRUE(name.starts_with("nelvi.json.broken-")) << name;
    contents.push_back(read_file(data_dir_ / name));
  }
  std::sort(contents.begin(), contents.end());
  EXPECT_EQ(contents, (std::vector<std::string>{"first broken", "second broken"}));
}

TEST_F(SaveStateTest, SetsNothingAsideWhenThereIsNoFile) {
  ASSERT_TRUE(save(sample_state(), {.set_aside_existing = true, .pause = false}).value.ok());
  EXPECT_TRUE(stray_names().empty());
}

TEST_F(SaveStateTest, AFailedSetAsideWritesNothing) {
  fs::create_directories(data_dir_);
  fs::create_symlink("nelvi.json", data_file_);  // a link to itself cannot be followed
  auto result = save(sample_state(), {.set_aside_existing = true, .pause = false});
  EXPECT_EQ(result.value.error, SaveError::WriteFailed);
  EXPECT_TRUE(fs::is_symlink(data_file_));
  EXPECT_TRUE(stray_names().empty());
}

std::chrono::system_clock::time_point utc(int y, unsigned mo, unsigned d, int h, int mi, int s) {
  using namespace std::chrono;
  return sys_days(year(y) / mo / d) + hours(h) + minutes(mi) + seconds(s);
}

TEST(SetAsideName, IsTheNameWithTheLocalTimeAtUtcPlusEight) {
  struct Case {
    std::chrono::system_clock::time_point now;
    int attempt;
    const char* expected;
  };
  const Case cases[] = {
      {utc(2025, 3, 1, 0, 30, 5), 0, "nelvi.json.broken-20250301T083005"},
      {utc(2025, 2, 28, 16, 0, 0), 0, "nelvi.json.broken-20250301T000000"},
      {utc(2024, 12, 31, 15, 59, 59), 2, "nelvi.json.broken-20241231T235959-2"},
  };
  for (const auto& c : cases) EXPECT_EQ(set_aside_name("nelvi.json", c.now, c.attempt), c.expected);
}

TEST(SetAsideFile, NeverTakesANameThatIsTaken) {
  TempDir temp;
  const auto file = temp.path() / "nelvi.json";
  const auto now = utc(2025, 3, 1, 0, 30, 5);
  write_file(temp.path() / "nelvi.json.broken-20250301T083005", "earlier");
  for (const char* content : {"one", "two"}) {
    write_file(file, content);
    ASSERT_EQ(set_aside_file(file, now), SetAsideResult::MovedAside);
  }
  EXPECT_EQ(read_file(temp.path() / "nelvi.json.broken-20250301T083005"), "earlier");
  EXPECT_EQ(read_file(temp.path() / "nelvi.json.broken-20250301T083005-1"), "one");
  EXPECT_EQ(read_file(temp.path() / "nelvi.json.broken-20250301T083005-2"), "two");
  EXPECT_FALSE(fs::exists(file));
}

}  // namespace
}  // namespace nelvi::tasks::testing
