/*
 * Shared fixtures for the storage tests. ScopedEnv and TempDir undo their changes in their
 * destructors, small helpers read, write and list files, run_to_completion blocks until a
 * coroutine spawned on a gui::Runtime reports, and sample_state builds a filled state.
 * StorageTest's members are set up in declaration order, so the temporary directory exists before
 * the paths and variables derived from it. Destruction runs in reverse: the runtime goes first,
 * then the environment is restored, and the directory is removed last.
 */
#pragma once

#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/stat.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <future>
#include <memory>
#include <optional>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "gui/runtime.hpp"
#include "tasks/saved_state.hpp"

namespace nelvi::tasks::testing {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

// Sets or unsets one environment variable and puts it back afterwards.
class ScopedEnv {
 public:
  // The old value is captured before any change, so the destructor can restore it, or unset the
  // variable if it had no value.
  ScopedEnv(const char* name, std::optional<std::string> value) : name_(name) {
    if (const char* old = std::getenv(name)) old_ = old;
    if (value) {
      ::setenv(name, value->c_str(), 1);
    } else {
      ::unsetenv(name);
    }
  }
  ~ScopedEnv() {
    if (old_) {
      ::setenv(name_, old_->c_str(), 1);
    } else {
      ::unsetenv(name_);
    }
  }
  // Copying is deleted so that two objects never both restore the same variable.
  ScopedEnv(const ScopedEnv&) = delete;
  ScopedEnv& operator=(const ScopedEnv&) = delete;

 private:
  // Holds the caller's pointer, so the name must outlive the object, as a string literal does.
  const char* name_;
  std::optional<std::string> old_;
};

// A fresh directory, removed with everything in it.
class TempDir {
 public:
  TempDir() {
    // mkdtemp replaces the trailing XXXXXX inside the buffer it is given, which is why pattern's
    // own storage is passed and then kept as the path.
    std::string pattern = (fs::temp_directory_path() / "nelvi-storage-XXXXXX").string();
    if (::mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("mkdtemp failed");
    path_ = pattern;
  }
  ~TempDir() {
    // Removal errors are ignored so that the destructor never throws.
    std::error_code ignored;
    fs::remove_all(path_, ignored);
  }
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;
  const fs::path& path() const { return path_; }

 private:
  fs::path path_;
};

inline std::string read_file(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream out;
  out << in.rdbuf();
  return out.str();
}

inline void write_file(const fs::path& path, const std::string& bytes) {
  std::ofstream(path, std::ios::binary) << bytes;
}

inline std::vector<std::string> names_in(const fs::path& directory) {
  std::vector<std::string> names;
  for (const auto& entry : fs::directory_iterator(directory)) names.push_back(entry.path().filename());
  // Sorted so tests can compare against a fixed list whatever order the directory yields.
  std::sort(names.begin(), names.end());
  return names;
}

inline unsigned permission_bits(const fs::path& path) {
  struct stat info {};
  ::stat(path.c_str(), &info);
  // Keeps the permission bits together with setuid, setgid and sticky, and drops the file-type
  // bits.
  return info.st_mode & 07777;
}

// Pairs a coroutine's result with the steady-clock time at which it was reported.
template <class T>
struct Completed {
  T value;
  Clock::time_point at;
};

// Runs `work` on `runtime` and waits for its report on this thread.
template <class T>
Completed<T> run_to_completion(gui::Runtime& runtime, asio::awaitable<T> work) {
  // The promise is shared with the callback, so it stays alive if the wait below times out and the
  // callback runs later.
  auto done = std::make_shared<std::promise<Completed<T>>>();
  auto future = done->get_future();
  runtime.spawn<T>(std::move(work), [done](T value) { done->set_value({std::move(value), Clock::now()}); });
  // Twenty seconds bounds a hang, and the throw fails the test instead of blocking it forever.
  if (future.wait_for(std::chrono::seconds(20)) != std::future_status::ready) {
    throw std::runtime_error("the task did not report");
  }
  return future.get();
}

inline SavedState sample_state(std::size_t task_count = 2) {
  SavedState state;
  state.selected_theme = ThemeChoice::Ferra;
  state.timestamp = {2025, 3, 1, 8, 30, 5, 123456789, 8 * 3600};
  state.input_value = "买牛奶";
  state.filter = Filter::Active;
  for (std::size_t i = 0; i < task_count; ++i) {
    Task task;
    task.id = Uuid::new_v4();
    // Each description holds quotes to exercise escaping. Even-numbered tasks are completed.
    task.description = "任务 " + std::to_string(i) + " \"quoted\"";
    task.completed = i % 2 == 0;
    task.is_repeat = true;
    task.remind_time = {9, 30, 0, 0};
    // exec_day cycles through 0..365.
    task.exec_day = static_cast<std::uint16_t>(i % 366);
    task.days_of_week = {0, 1, 2, 3, 4};
    task.days_of_month = {1, 15};
    task.day_of_year = 60;
    state.tasks.push_back(std::move(task));
  }
  return state;
}

// HOME points into a fresh directory and XDG_DATA_HOME is unset, so the
// data file is <home>/.local/share/nelvi/nelvi.json. XDG_RUNTIME_DIR is a
// fresh private folder, where copies of a file written in place may go.
class StorageTest : public ::testing::Test {
 protected:
  TempDir temp_;
  // Only a path here; SetUp creates the directory.
  fs::path home_ = temp_.path() / "home";
  ScopedEnv home_env_{"HOME", home_.string()};
  ScopedEnv xdg_env_{"XDG_DATA_HOME", std::nullopt};
  fs::path private_dir_ = temp_.path() / "runtime";
  ScopedEnv runtime_env_{"XDG_RUNTIME_DIR", private_dir_.string()};
  fs::path data_dir_ = home_ / ".local/share/nelvi";
  fs::path data_file_ = data_dir_ / "nelvi.json";
  gui::Runtime runtime_;

  void SetUp() override {
    fs::create_directory(home_);
    fs::create_directory(private_dir_);
    // owner_all, 0700, makes the runtime folder private to its owner.
    fs::permissions(private_dir_, fs::perms::owner_all);
  }
};

}  // namespace nelvi::tasks::testing
