/*
 * Tests load_saved_state through the StorageTest fixture, whose runtime runs the load coroutine to
 * completion. The outcome holds either a SavedState or a LoadError, plus failed_file_exists. A
 * missing file, unusable bytes, a directory or a FIFO must each fail with the right error and
 * leave the disk as it was. A state written by save_state must load back equal.
 */
#include <sys/stat.h>

#include "storage_test_support.hpp"
#include "tasks/storage.hpp"

namespace nelvi::tasks::testing {
namespace {

class LoadSavedStateTest : public StorageTest {
 protected:
  // The load runs on the fixture's blocking executor and is driven here until it finishes.
  LoadOutcome load() { return run_to_completion(runtime_, load_saved_state(runtime_.blocking())).value; }

  void expect_failure(const LoadOutcome& outcome, LoadError error, bool file_exists) {
    const auto* got = std::get_if<LoadError>(&outcome.result);
    ASSERT_NE(got, nullptr) << "the load did not fail";
    EXPECT_EQ(*got, error);
    // failed_file_exists separates a missing file from one that exists but could not be used.
    EXPECT_EQ(outcome.failed_file_exists, file_exists);
  }
};

TEST_F(LoadSavedStateTest, FirstStartReportsReadFailedAndCreatesNothing) {
  // With no file, the load reports ReadFailed with file_exists false and makes nothing in the home
  // folder.
  expect_failure(load(), LoadError::ReadFailed, false);
  EXPECT_TRUE(names_in(home_).empty());
}

TEST_F(LoadSavedStateTest, RefusesAFileItCannotUseAndLeavesItAsItWas) {
  struct Case {
    const char* name;
    std::string bytes;
    LoadError error;
  };
  // Empty or malformed JSON gives Format, while invalid UTF-8, an overlong form or an encoded
  // surrogate gives ReadFailed.
  const Case cases[] = {
      {"empty", "", LoadError::Format},
      {"white space only", " \n\t\r ", LoadError::Format},
      {"malformed json", "{\"selected_theme\": ", LoadError::Format},
      {"not utf-8", "{\"input_value\": \"\xff\"}", LoadError::ReadFailed},
      {"overlong form", "\xc0\xaf", LoadError::ReadFailed},
      {"surrogate", "\"\xed\xa0\x80\"", LoadError::ReadFailed},
  };
  fs::create_directories(data_dir_);
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    write_file(data_file_, c.bytes);
    expect_failure(load(), c.error, true);
    // The bad file keeps its bytes, and no other file appears beside it.
    EXPECT_EQ(read_file(data_file_), c.bytes);
    EXPECT_EQ(names_in(data_dir_), std::vector<std::string>{"nelvi.json"});
  }
}

TEST_F(LoadSavedStateTest, ADirectoryOrAFifoAtThePathIsAFailedRead) {
  fs::create_directories(data_file_);
  expect_failure(load(), LoadError::ReadFailed, true);
  fs::remove(data_file_);
  // Opening a FIFO for reading would wait for a writer; the load must not.
  ASSERT_EQ(::mkfifo(data_file_.c_str(), 0600), 0);
  expect_failure(load(), LoadError::ReadFailed, true);
}

TEST_F(LoadSavedStateTest, ReadsBackWhatASaveWrote) {
  const auto state = sample_state(3);
  ASSERT_TRUE(
      run_to_completion(runtime_, save_state(StateToSave::of(state), {.pause = false}, runtime_.blocking()))
          .value.ok());
  const auto outcome = load();
  const auto* loaded = std::get_if<SavedState>(&outcome.result);
  ASSERT_NE(loaded, nullptr);
  EXPECT_EQ(*loaded, state);
  // A successful load leaves failed_file_exists false.
  EXPECT_FALSE(outcome.failed_file_exists);
}

}  // namespace
}  // namespace nelvi::tasks::testing
