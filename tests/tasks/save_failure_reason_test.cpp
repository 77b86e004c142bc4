// A failed save names the file and says why, for the line the user reads.
#include "storage_test_support.hpp"
#include "tasks/storage.hpp"

namespace nelvi::tasks::testing {
namespace {

class SaveFailureReasonTest : public StorageTest {
 protected:
  // Runs save_state on the fixture's runtime until it is done, with the pause off, and keeps only
  // the SaveResult with its error, file and reason; the moment of reporting is dropped.
  SaveResult save(SavedState state) {
    return run_to_completion(
               runtime_, save_state(StateToSave::of(std::move(state)), {.pause = false}, runtime_.blocking()))
        .value;
  }
};

TEST_F(SaveFailureReasonTest, EachFailedStepNamesTheFileAndItsReason) {
  struct Case {
    const char* name;
    std::function<void(const fs::path& data_dir, const fs::path& data_file)> arrange;
    SavedState state;
    SaveError error;
    std::string reason_starts;
  };
  auto unwritable = sample_state();
  // 8 * 3600 + 30 = 28830 s; the 30 left over is what makes the save fail with Format, and that
  // step's reason has no system text after it.
  unwritable.timestamp.offset_seconds = 8 * 3600 + 30;  // no text for a seconds part
  const Case cases[] = {
      {"a file where the folder should be",
       [](const fs::path& dir, const fs::path&) {
         fs::create_directories(dir.parent_path());
         // The folder's parent exists, but a regular file holds the folder's own name, so creating
         // the folder is the step that fails.
         write_file(dir, "in the way");
       },
       sample_state(), SaveError::WriteFailed, "cannot create its folder: "},
      {"a folder where the file should be",
       [](const fs::path&, const fs::path& file) { fs::create_directories(file); }, sample_state(),
       SaveError::WriteFailed, "cannot write it: "},
      {"a snapshot with no written form", [](const fs::path&, const fs::path&) {}, unwritable,
       SaveError::Format, "the tasks cannot be written as JSON"},
  };
  for (const auto& c : cases) {
    std::error_code ignored;
    // Removes the tree under home_/.local that an earlier case arranged, ignoring the error when
    // nothing is there, so each case starts from an empty home.
    fs::remove_all(home_ / ".local", ignored);
    c.arrange(data_dir_, data_file_);
    const SaveResult result = save(c.state);
    EXPECT_EQ(result.error, c.error) << c.name;
    EXPECT_EQ(result.file, data_file_) << c.name;
    EXPECT_TRUE(result.reason.starts_with(c.reason_starts)) << c.name << ": " << result.reason;
    // The system's own words follow the step's.
    if (c.reason_starts.ends_with(": ")) {
      EXPECT_GT(result.reason.size(), c.reason_starts.size()) << c.name;
    }
  }
}

TEST_F(SaveFailureReasonTest, ASuccessCarriesNoReason) {
  const SaveResult result = save(sample_state());
  EXPECT_TRUE(result.ok());
  EXPECT_TRUE(result.reason.empty());
}

}  // namespace
}  // namespace nelvi::tasks::testing
