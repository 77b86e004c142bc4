// The cost of one keystroke in the new-task input on a long list: the update
// itself plus, when no save runs, the snapshot copy that the save rule makes.
#include <benchmark/benchmark.h>

#include <string>

#include "app/update.hpp"

namespace {

using namespace nelvi;

app::AppState state_with_tasks(std::size_t count) {
  app::LoadedState s = app::LoadedState::initial(app::CalendarDate{2025, 3, 12, 71, 2}, "/res/image/");
  s.tasks.reserve(count);
  for (std::size_t i = 0; i < count; ++i) {
    tasks::Task t;
    t.id = tasks::Uuid::new_v4();
    t.description = "task number " + std::to_string(i) + " with some words";
    t.is_repeat = true;
    t.days_of_week = app::all_weekdays();
    t.days_of_month = {1, 15};
    t.day_of_year = 71;
    s.tasks.push_back(std::move(t));
  }
  return app::Loaded{std::move(s)};
}

// Saves that are counted and dropped; the snapshot is still made and freed.
app::Environment counting_environment(std::size_t& saved_tasks) {
  app::Environment env = app::Environment::real();
  env.save_command = [&saved_tasks](tasks::StateToSave snapshot, tasks::SaveOptions) {
    saved_tasks += snapshot.tasks->tasks().size();
    return gui::Command<app::Message>::none();
  };
  return env;
}

// Idle: the keystroke starts a save, which reports at once.
void BM_KeystrokeStartingASave(benchmark::State& bench) {
  auto state = state_with_tasks(static_cast<std::size_t>(bench.range(0)));
  std::size_t saved_tasks = 0;
  const auto env = counting_environment(saved_tasks);
  for (auto _ : bench) {
    benchmark::DoNotOptimize(app::update(state, app::InputEdited{"buy milk"}, env));
    benchmark::DoNotOptimize(app::update(state, app::StateSaved{}, env));
  }
  bench.counters["tasks_copied"] =
      benchmark::Counter(static_cast<double>(saved_tasks), benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_KeystrokeStartingASave)->Arg(10'000)->Unit(benchmark::kMicrosecond);

// A save is running: the keystroke only marks the state dirty.
void BM_KeystrokeDuringASave(benchmark::State& bench) {
  auto state = state_with_tasks(static_cast<std::size_t>(bench.range(0)));
  std::size_t saved_tasks = 0;
  const auto env = counting_environment(saved_tasks);
  app::update(state, app::InputEdited{"b"}, env);
  for (auto _ : bench) benchmark::DoNotOptimize(app::update(state, app::InputEdited{"buy milk"}, env));
}
BENCHMARK(BM_KeystrokeDuringASave)->Arg(10'000)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
