// Building the window's widget tree from the state, as after every keystroke:
// the main page with all tasks shown and with only the active ones, a few
// rows in editing form. Tree building alone, no window; as in the runtime,
// each new tree replaces the previous one, which is destroyed then.
#include <benchmark/benchmark.h>

#include <random>
#include <string>

#include "app/app_state.hpp"
#include "app/view.hpp"
#include "gui/allocator.hpp"

namespace {

using namespace nelvi;

app::AppState make_state(std::size_t task_count, tasks::Filter filter) {
  static constexpr const char* words[] = {"写周报", "buy milk", "开会",    "复习",
                                          "读书",   "pay rent", "整理房间"};
  std::mt19937 rng(7);
  auto state = app::LoadedState::initial({.year = 2025, .month = 3, .day = 14}, "image/");
  state.filter = filter;
  state.input_value = "下一个任务";
  state.tasks.reserve(task_count);
  for (std::size_t i = 0; i < task_count; ++i) {
    tasks::Task task;
    for (auto& b : task.id.bytes) b = static_cast<std::uint8_t>(rng());
    const auto word_count = 1 + rng() % 4;
    for (unsigned w = 0; w < word_count; ++w) {
      if (w != 0) task.description += ' ';
      task.description += words[rng() % std::size(words)];
    }
    task.completed = rng() % 3 == 0;
    if (i % 500 == 0) task.edit_state = tasks::TaskEditState::Editing;
    state.tasks.push_back(std::move(task));
  }
  return app::Loaded{std::move(state)};
}

void view_main_page(benchmark::State& bench, tasks::Filter filter) {
  const auto state = make_state(static_cast<std::size_t>(bench.range(0)), filter);
  auto shown = app::view(state);
  for (auto _ : bench) {
    shown = app::view(state);
    benchmark::DoNotOptimize(shown);
  }
  bench.counters["tasks"] = static_cast<double>(bench.range(0));
}

void BM_ViewAll(benchmark::State& bench) { view_main_page(bench, tasks::Filter::All); }
void BM_ViewActive(benchmark::State& bench) { view_main_page(bench, tasks::Filter::Active); }

BENCHMARK(BM_ViewAll)->Arg(1'000)->Arg(10'000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ViewActive)->Arg(1'000)->Arg(10'000)->Unit(benchmark::kMillisecond);

void BM_ViewTaskEditor(benchmark::State& bench) {
  auto state = make_state(10'000, tasks::Filter::All);
  std::get_if<app::Loaded>(&state)->state.show_task_editor = true;
  for (auto _ : bench) {
    auto tree = app::view(state);
    benchmark::DoNotOptimize(tree);
  }
}
BENCHMARK(BM_ViewTaskEditor)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
  nelvi::gui::keep_freed_memory_for_reuse();  // as the program does
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
}
