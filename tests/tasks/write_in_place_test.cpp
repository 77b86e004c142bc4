// A data file with a second hard link is written in place. Whatever system
// call of that write fails (a full or failing disk) or is the last one
// before a kill, the file keeps its old text or takes the new one, and the
// next start loads every task that was saved.
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <cstring>
#include <functional>

#include "storage_test_support.hpp"
#include "tasks/read_saved_state.hpp"
#include "tasks/write_data_file.hpp"

namespace nelvi::tasks::testing {
namespace {

// What a plan makes of one system call, by its name and its place in the
// write: 0 lets it run, an error number fails it, kKill ends the process
// there (a write is cut off half-way).
constexpr int kKill = -1;
using Plan = std::function<int(std::string_view call, int index)>;

class PlannedCalls {
 public:
  explicit PlannedCalls(Plan plan) : plan_(std::move(plan)) {
    calls_.pwrite = [this](int fd, const void* bytes, std::size_t size, off_t offset) -> ssize_t {
      if (const int fault = strike("pwrite")) {
        if (fault == kKill) {
          (void)::pwrite(fd, bytes, size / 2, offset);
          ::_exit(0);
        }
        return fail(fault);
      }
      return ::pwrite(fd, bytes, size, offset);
    };
    calls_.fsync = [this](int fd) { return run("fsync", [&] { return ::fsync(fd); }); };
    calls_.ftruncate = [this](int fd, off_t size) {
      return run("ftruncate", [&] { return ::ftruncate(fd, size); });
    };
    calls_.fallocate = [this](int fd, int mode, off_t offset, off_t size) {
      return run("fallocate", [&] { return ::fallocate(fd, mode, offset, size); });
    };
    calls_.rename = [this](const char* from, const char* to) {
      return run("rename", [&] { return ::rename(from, to); });
    };
    calls_.unlink = [this](const char* path) { return run("unlink", [&] { return ::unlink(path); }); };
  }
  PlannedCalls(const PlannedCalls&) = delete;
  PlannedCalls& operator=(const PlannedCalls&) = delete;

  const FileCalls& calls() const { return calls_; }
  // Every call made so far, by name, in order.
  const std::vector<std::string>& made() const { return made_; }

 private:
  static int fail(int error) {
    errno = error;
    return -1;
  }
  int strike(const char* name) {
    const int index = static_cast<int>(made_.size());
    made_.push_back(name);
    return plan_(name, index);
  }
  template <class Call>
  int run(const char* name, Call call) {
    const int fault = strike(name);
    if (fault == kKill) ::_exit(0);
    return fault != 0 ? fail(fault) : call();
  }

  Plan plan_;
  FileCalls calls_;
  std::vector<std::string> made_;
};

Plan strike_at(int at, int fault) {
  return [at, fault](std::string_view, int index) { return index == at ? fault : 0; };
}

SavedState with_more_tasks(SavedState state, std::size_t more) {
  const auto extra = sample_state(more);
  state.tasks.insert(state.tasks.end(), extra.tasks.begin(), extra.tasks.end());
  return state;
}

// A later save that differs from its first bytes on and is shorter, so
// that a write cut off anywhere leaves a mix of the two.
SavedState edited(SavedState state) {
  ++state.timestamp.minute;
  state.input_value = "edited";
  state.tasks.erase(state.tasks.begin());
  return state;
}

std::string text_of(const SavedState& state) { return saved_state_to_json(state).value(); }

class InPlaceWriteTest : public ::testing::Test {
 protected:
  TempDir temp_;
  fs::path data_dir_ = temp_.path() / "data";
  fs::path data_file_ = data_dir_ / "nelvi.json";
  fs::path other_name_ = data_dir_ / "backup.json";
  fs::path private_dir_ = temp_.path() / "runtime";
  ScopedEnv runtime_env_{"XDG_RUNTIME_DIR", private_dir_.string()};
  SavedState old_state_ = sample_state(150);
  SavedState new_state_ = edited(old_state_);
  SavedState third_state_ = with_more_tasks(new_state_, 2);

  // The old text under two names, and nothing else anywhere.
  void fresh_start() {
    std::error_code ignored;
    fs::remove_all(data_dir_, ignored);
    fs::remove_all(private_dir_, ignored);
    fs::create_directories(data_dir_);
    fs::create_directory(private_dir_);
    fs::permissions(private_dir_, fs::perms::owner_all);
    write_file(data_file_, text_of(old_state_));
    fs::create_hard_link(data_file_, other_name_);
  }

  // The text as a save hands it over: the part before the tasks, the
  // tasks, the end, each its own write.
  static DataFileWrite write(const fs::path& file, const SavedState& state, const FileCalls& calls) {
    const auto text = text_of(state);
    const auto tasks_start = text.find("\"tasks\"");
    const std::array<std::string_view, 3> pieces{
        std::string_view(text).substr(0, tasks_start),
        std::string_view(text).substr(tasks_start, text.size() - tasks_start - 2),
        std::string_view(text).substr(text.size() - 2)};
    return write_data_file(file, pieces, false, calls);
  }

  // Runs `write` in a child process that `plan` may end; true when the
  // child was ended, false when the write finished first.
  bool killed_during(const SavedState& state, int at) {
    const pid_t child = ::fork();
    if (child == 0) {
      PlannedCalls planned(strike_at(at, kKill));
      write(data_file_, state, planned.calls());
      ::_exit(3);
    }
    int status = 0;
    EXPECT_EQ(::waitpid(child, &status, 0), child);
    EXPECT_TRUE(WIFEXITED(status));
    return WEXITSTATUS(status) == 0;
  }

  SavedState loaded() {
    auto outcome = read_saved_state(data_file_);
    auto* state = std::get_if<SavedState>(&outcome.result);
    if (!state) {
      ADD_FAILURE() << "the next start loads nothing";
      return {};
    }
    return std::move(*state);
  }

  bool is_one_of(const SavedState& state, std::initializer_list<const SavedState*> allowed) {
    for (const auto* one : allowed)
      if (state == *one) return true;
    return false;
  }

  // Temporary files and copies: names that start with a dot.
  std::vector<std::string> hidden_names() const {
    std::vector<std::string> hidden;
    for (const auto& dir : {data_dir_, private_dir_}) {
      for (const auto& name : names_in(dir))
        if (name.starts_with(".") || name.starts_with("nelvi-")) hidden.push_back(name);
    }
    return hidden;
  }

  void expect_settled_after_a_clean_write() {
    ASSERT_TRUE(write(data_file_, third_state_, FileCalls::system()).outcome.ok);
    EXPECT_EQ(read_file(data_file_), text_of(third_state_));
    EXPECT_TRUE(fs::equivalent(data_file_, other_name_)) << "the names are still one file";
    EXPECT_EQ(names_in(data_dir_), (std::vector<std::string>{"backup.json", "nelvi.json"}));
    EXPECT_TRUE(names_in(private_dir_).empty());
  }
};

TEST_F(InPlaceWriteTest, AFullOrFailingDiskAtAnyCallLeavesTheOldTextOrWritesTheNew) {
  for (const int error : {ENOSPC, EIO}) {
    int calls_struck = 0;
    for (int at = 0;; ++at) {
      fresh_start();
      PlannedCalls planned(strike_at(at, error));
      const auto written = write(data_file_, new_state_, planned.calls());
      if (static_cast<int>(planned.made().size()) <= at) break;  // every call has had its fault
      ++calls_struck;
      SCOPED_TRACE(std::string(std::strerror(error)) + " at call " + std::to_string(at) + " (" +
                   planned.made()[static_cast<std::size_t>(at)] + ")");
      const auto now = read_file(data_file_);
      if (written.outcome.ok) {
        EXPECT_EQ(now, text_of(new_state_));
      } else {
        EXPECT_EQ(now, text_of(old_state_)) << "the old text, byte for byte";
        EXPECT_NE(written.outcome.reason("cannot write it").find(std::strerror(error)), std::string::npos)
            << written.outcome.reason("cannot write it");
      }
      EXPECT_EQ(read_file(other_name_), now);
      const auto outcome = read_saved_state(data_file_);
      EXPECT_FALSE(outcome.recovered) << "the file itself is whole";
      EXPECT_EQ(loaded(), written.outcome.ok ? new_state_ : old_state_);
      expect_settled_after_a_clean_write();
    }
    EXPECT_GE(calls_struck, 8) << "copy, reservation, the pieces, length, flush, removal";
  }
}

TEST_F(InPlaceWriteTest, AKillAtAnyCallLosesNoSavedTask) {
  int kills = 0;
  for (int at = 0;; ++at) {
    fresh_start();
    if (!killed_during(new_state_, at)) break;
    ++kills;
    SCOPED_TRACE("killed at call " + std::to_string(at));
    EXPECT_EQ(read_file(data_file_), read_file(other_name_));
    const auto first = loaded();
    EXPECT_TRUE(is_one_of(first, {&old_state_, &new_state_}));
    const auto text = read_file(data_file_);
    if (text != text_of(old_state_) && text != text_of(new_state_)) {
      EXPECT_TRUE(read_saved_state(data_file_).recovered) << "a torn file is loaded from its copy";
    }
    expect_settled_after_a_clean_write();
  }
  EXPECT_GE(kills, 8);
}

// The save after a start that loaded a copy is itself cut off: the copy
// still stands for the torn file, until a whole text is in it.
TEST_F(InPlaceWriteTest, AKillDuringTheSaveAfterARecoveryLosesNothingEither) {
  int torn = 0;
  for (int first_at = 0;; ++first_at) {
    fresh_start();
    if (!killed_during(new_state_, first_at)) break;
    if (!read_saved_state(data_file_).recovered) continue;
    ++torn;
    const auto first = loaded();
    for (int at = 0;; ++at) {
      SCOPED_TRACE("killed at call " + std::to_string(first_at) + ", then at call " + std::to_string(at));
      fresh_start();
      ASSERT_TRUE(killed_during(new_state_, first_at));
      if (!killed_during(third_state_, at)) break;
      EXPECT_TRUE(is_one_of(loaded(), {&first, &third_state_}));
    }
  }
  EXPECT_GT(torn, 0) << "some kill leaves a torn file";
}

TEST_F(InPlaceWriteTest, WithoutACopyAnywhereItIsWrittenOnlyIntoReservedRoom) {
  struct Case {
    const char* name;
    int reservation;  // what fallocate gives
    bool written;
  };
  const Case cases[] = {
      {"room reserved", 0, true},
      {"no reservation on this file system", EOPNOTSUPP, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    fresh_start();
    // Every copy fails to be written; the data file's own writes would not.
    bool reservation_asked = false;
    PlannedCalls planned([&](std::string_view call, int) {
      if (call == "fallocate") {
        reservation_asked = true;
        return c.reservation;
      }
      return call == "pwrite" && !reservation_asked ? ENOSPC : 0;
    });
    const auto written = write(data_file_, new_state_, planned.calls());
    EXPECT_EQ(written.outcome.ok, c.written) << written.outcome.reason("cannot write it");
    EXPECT_EQ(read_file(data_file_), text_of(c.written ? new_state_ : old_state_));
    if (!c.written) {
      EXPECT_NE(written.outcome.reason("").find("cannot write it in place safely"), std::string::npos);
      EXPECT_EQ(std::count(planned.made().begin(), planned.made().end(), "ftruncate"), 0);
    }
    EXPECT_TRUE(hidden_names().empty());
  }
}

}  // namespace
}  // namespace nelvi::tasks::testing
