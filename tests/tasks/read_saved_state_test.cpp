// What the next start loads when an in-place write was cut off and left a
// copy of the last good text: the file where it holds a whole text of its
// own, else the copy.
#include "tasks/read_saved_state.hpp"

#include <sys/stat.h>
#include <unistd.h>

#include <cinttypes>
#include <cstdio>

#include "storage_test_support.hpp"
#include "tasks/text_fingerprint.hpp"

namespace nelvi::tasks::testing {
namespace {

std::string text_of(const SavedState& state) { return saved_state_to_json(state).value(); }

std::string copy_suffix(std::string_view written) {
  const auto print = fingerprint_of(written);
  char suffix[64];
  std::snprintf(suffix, sizeof suffix, ".last-good-%" PRIu64 "-%016" PRIx64, print.size, print.hash);
  return suffix;
}

// Two lists of two tasks in either order: a write of one over the other cut
// off after the first task leaves a valid list with one task twice and the
// other lost.
struct Swapped {
  SavedState before;
  SavedState after;
  std::string torn;
};

Swapped swapped_pair() {
  Swapped pair;
  pair.before = sample_state(2);
  pair.before.tasks[1].description = "任务 1 \"quoted\"";  // as long as the first
  pair.before.tasks[1].completed = pair.before.tasks[0].completed;
  pair.after = pair.before;
  std::swap(pair.after.tasks[0], pair.after.tasks[1]);
  const auto before = text_of(pair.before);
  const auto after = text_of(pair.after);
  const auto cut = after.find("},") + 2;
  pair.torn = after.substr(0, cut) + before.substr(cut);
  return pair;
}

class ReadSavedStateTest : public ::testing::Test {
 protected:
  TempDir temp_;
  fs::path data_dir_ = temp_.path() / "nelvi";
  fs::path data_file_ = data_dir_ / "nelvi.json";
  fs::path private_dir_ = temp_.path() / "runtime";
  ScopedEnv runtime_env_{"XDG_RUNTIME_DIR", private_dir_.string()};

  void SetUp() override {
    fs::create_directories(data_dir_);
    fs::create_directory(private_dir_);
    fs::permissions(private_dir_, fs::perms::owner_all);
  }

  fs::path copy_beside(std::string_view written, const std::string& kept) {
    const auto path = data_dir_ / (".nelvi.json" + copy_suffix(written));
    write_file(path, kept);
    return path;
  }

  fs::path copy_in_private(std::string_view written, const std::string& kept) {
    struct stat file {};
    ::stat(data_file_.c_str(), &file);
    char stem[64];
    std::snprintf(stem, sizeof stem, "nelvi-%" PRIxMAX "-%" PRIxMAX, static_cast<std::uintmax_t>(file.st_dev),
                  static_cast<std::uintmax_t>(file.st_ino));
    const auto path = private_dir_ / (stem + copy_suffix(written));
    write_file(path, kept);
    return path;
  }
};

TEST_F(ReadSavedStateTest, AFileLeftByACutOffWriteIsLoadedFromItsCopyOnlyWhenTorn) {
  const auto old_state = sample_state(3);
  auto new_state = old_state;
  ++new_state.timestamp.minute;
  new_state.tasks.pop_back();
  const auto old_text = text_of(old_state);
  const auto new_text = text_of(new_state);
  // Cut off after the new text, before the file was cut to its length.
  const auto torn = new_text + old_text.substr(new_text.size());
  const auto swapped = swapped_pair();
  ASSERT_TRUE(saved_state_from_json(swapped.torn)) << "the torn swap is a valid file";

  struct Case {
    const char* name;
    std::optional<std::string> file;  // the data file's text; nothing: no file
    std::string written;              // the text the cut-off write meant to leave
    std::string kept;                 // the copy's text
    bool in_private = false;          // the copy lies in the private folder
    const SavedState* expected;       // nothing: the load fails
    bool from_copy;
  };
  const auto swapped_after = text_of(swapped.after);
  const auto swapped_before = text_of(swapped.before);
  const Case cases[] = {
      {"the write was done: the file holds its text", new_text, new_text, old_text, false, &new_state, false},
      {"the write had not begun: the file holds the copy's text", old_text, new_text, old_text, false,
       &old_state, false},
      {"torn: the new text with the end of the old one", torn, new_text, old_text, false, &old_state, true},
      {"torn into a valid list that lost a task", swapped.torn, swapped_after, swapped_before, false,
       &swapped.before, true},
      {"the file is gone", std::nullopt, new_text, old_text, false, &old_state, true},
      {"the copy lies in the private folder", torn, new_text, old_text, true, &old_state, true},
      {"a copy that is no data file leaves the file to speak", torn, new_text, "not json", false, nullptr,
       false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    for (const auto& dir : {data_dir_, private_dir_}) {
      for (const auto& name : names_in(dir)) fs::remove(dir / name);
    }
    if (c.file) write_file(data_file_, *c.file);
    const auto copy = c.in_private ? copy_in_private(c.written, c.kept) : copy_beside(c.written, c.kept);
    const auto before = names_in(data_dir_);
    const auto outcome = read_saved_state(data_file_);
    const auto* loaded = std::get_if<SavedState>(&outcome.result);
    if (c.expected) {
      ASSERT_NE(loaded, nullptr);
      EXPECT_EQ(*loaded, *c.expected);
    } else {
      EXPECT_EQ(loaded, nullptr);
    }
    EXPECT_EQ(outcome.recovered.has_value(), c.from_copy);
    if (outcome.recovered) {
      EXPECT_EQ(outcome.recovered->file, data_file_);
      EXPECT_EQ(outcome.recovered->copy, copy);
    }
    EXPECT_EQ(names_in(data_dir_), before) << "loading changes nothing";
  }
}

TEST_F(ReadSavedStateTest, ACopyOfAnotherUserIsNotTrusted) {
  if (::geteuid() != 0) GTEST_SKIP() << "giving a file to another user takes root";
  const auto old_state = sample_state(2);
  write_file(data_file_, "{\"torn");
  const auto copy = copy_beside("{\"torn text\"}", text_of(old_state));
  ASSERT_EQ(::chown(copy.c_str(), 65534, 65534), 0);
  const auto outcome = read_saved_state(data_file_);
  const auto* error = std::get_if<LoadError>(&outcome.result);
  ASSERT_NE(error, nullptr);
  EXPECT_EQ(*error, LoadError::Format);
  EXPECT_FALSE(outcome.recovered);
}

}  // namespace
}  // namespace nelvi::tasks::testing
