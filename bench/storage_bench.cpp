// One full save (serialise, write, fsync, rename; no pause), one of a file
// written in place, and one full load of the data file, for lists of 1,000
// and 10,000 tasks.
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <filesystem>
#include <future>
#include <string>

#include "gui/runtime.hpp"
#include "tasks/storage.hpp"

namespace {

namespace fs = std::filesystem;
using namespace nelvi;

tasks::SavedState state_with(std::size_t task_count) {
  tasks::SavedState state;
  state.timestamp = {2025, 3, 1, 8, 30, 5, 123456789, 8 * 3600};
  for (std::size_t i = 0; i < task_count; ++i) {
    tasks::Task task;
    task.id = tasks::Uuid::new_v4();
    task.description = "写周报 and send it to the team, item " + std::to_string(i);
    task.is_repeat = true;
    task.remind_time = {9, 30, 0, 0};
    task.exec_day = static_cast<std::uint16_t>(i % 366);
    task.days_of_week = {0, 1, 2, 3, 4, 5, 6};
    task.days_of_month = {1};
    task.day_of_year = 60;
    state.tasks.push_back(std::move(task));
  }
  return state;
}

template <class T>
T wait_for(gui::Runtime& runtime, asio::awaitable<T> work) {
  std::promise<T> done;
  auto future = done.get_future();
  runtime.spawn<T>(std::move(work), [&done](T value) { done.set_value(std::move(value)); });
  return future.get();
}

// The data file goes to a fresh directory, removed at the end.
class DataHome {
 public:
  DataHome() {
    std::string pattern = (fs::temp_directory_path() / "nelvi-bench-XXXXXX").string();
    if (::mkdtemp(pattern.data()) == nullptr) std::abort();
    root_ = pattern;
    ::setenv("HOME", root_.c_str(), 1);
    ::unsetenv("XDG_DATA_HOME");
  }
  ~DataHome() { fs::remove_all(root_); }
  fs::path data_file() const { return root_ / ".local/share/nelvi/nelvi.json"; }

 private:
  fs::path root_;
};

// One save of `snapshot` at once; false when it failed.
bool saved(gui::Runtime& runtime, const tasks::StateToSave& snapshot) {
  return wait_for(runtime, tasks::save_state(snapshot, {.pause = false}, runtime.blocking())).ok();
}

// A save after the task list changed: its JSON is written first.
void BM_SaveState(benchmark::State& bench) {
  DataHome home;
  gui::Runtime runtime;
  const auto state = state_with(static_cast<std::size_t>(bench.range(0)));
  for (auto _ : bench) {
    bench.PauseTiming();
    auto snapshot = tasks::StateToSave::of(state);
    bench.ResumeTiming();
    auto result =
        wait_for(runtime, tasks::save_state(std::move(snapshot), {.pause = false}, runtime.blocking()));
    if (!result.ok()) bench.SkipWithError("save failed");
  }
  bench.counters["file_bytes"] = static_cast<double>(fs::file_size(home.data_file()));
}

// A save of the same task list, as while the user types: only the text
// around the tasks is new.
void BM_SaveStateUnchangedTasks(benchmark::State& bench) {
  DataHome home;
  gui::Runtime runtime;
  const auto snapshot = tasks::StateToSave::of(state_with(static_cast<std::size_t>(bench.range(0))));
  for (auto _ : bench) {
    if (!saved(runtime, snapshot)) bench.SkipWithError("save failed");
  }
}

// A save of a data file with a second hard link, which is written in place
// rather than replaced.
void BM_SaveStateInPlace(benchmark::State& bench) {
  DataHome home;
  gui::Runtime runtime;
  const auto snapshot = tasks::StateToSave::of(state_with(static_cast<std::size_t>(bench.range(0))));
  if (!saved(runtime, snapshot)) {
    bench.SkipWithError("save failed");
    return;
  }
  fs::create_hard_link(home.data_file(), home.data_file().parent_path() / "backup.json");
  for (auto _ : bench) {
    if (!saved(runtime, snapshot)) bench.SkipWithError("save failed");
  }
}

void BM_LoadSavedState(benchmark::State& bench) {
  DataHome home;
  gui::Runtime runtime;
  const auto snapshot = tasks::StateToSave::of(state_with(static_cast<std::size_t>(bench.range(0))));
  if (!saved(runtime, snapshot)) {
    bench.SkipWithError("save failed");
    return;
  }
  for (auto _ : bench) {
    auto outcome = wait_for(runtime, tasks::load_saved_state(runtime.blocking()));
    if (!std::holds_alternative<tasks::SavedState>(outcome.result)) bench.SkipWithError("load failed");
  }
  bench.counters["file_bytes"] = static_cast<double>(fs::file_size(home.data_file()));
}

BENCHMARK(BM_SaveState)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_SaveStateUnchangedTasks)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_SaveStateInPlace)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_LoadSavedState)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
