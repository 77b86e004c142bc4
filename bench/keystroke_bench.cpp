// The whole keystroke path on the real main page: update with InputEdited
// (its save rule included, the save itself replaced by a stand-in), the view,
// and the reconcile with live Qt widgets; also beside and inside one task
// with a very long description, and that page's first render. Offscreen.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QLineEdit>
#include <QWidget>
#include <chrono>
#include <memory>
#include <string>

#include "app/app_state.hpp"
#include "app/environment.hpp"
#include "app/update.hpp"
#include "app/view.hpp"
#include "gui/allocator.hpp"
#include "gui/qt/applier.hpp"
#include "gui/qt/style.hpp"

namespace {

using namespace nelvi;

tasks::Task task_of(std::string description) {
  tasks::Task t;
  t.id = tasks::Uuid::new_v4();
  t.description = std::move(description);
  t.is_repeat = true;
  t.days_of_week = app::all_weekdays();
  return t;
}

app::AppState state_of(std::vector<tasks::Task> tasks) {
  auto loaded = app::LoadedState::initial({2026, 12, 16, 350, 2}, "/opt/nelvi/image/");
  loaded.tasks = std::move(tasks);
  return app::Loaded{std::move(loaded)};
}

app::AppState state_with(int count) {
  std::vector<tasks::Task> tasks;
  for (int i = 0; i < count; ++i) {
    tasks.push_back(task_of("task number " + std::to_string(i) + " with a few words"));
    tasks.back().completed = i % 3 == 0;
  }
  return state_of(std::move(tasks));
}

// One task whose description is `range(0)` KiB of letters, in one word or
// (range(1) = 1) in words of ten.
app::AppState state_with_long_description(const benchmark::State& bench, bool editing = false) {
  const auto size = static_cast<std::size_t>(bench.range(0)) * 1024;
  const std::string unit = bench.range(1) ? "abcdefghi " : "abcdefghij";
  std::string description;
  description.reserve(size + unit.size());
  while (description.size() < size) description += unit;
  description.resize(size);
  auto task = task_of(std::move(description));
  if (editing) task.edit_state = tasks::TaskEditState::Editing;
  return state_of({std::move(task)});
}

// The real environment but for the save, which would write a file; the
// snapshot is still made.
app::Environment bench_environment() {
  app::Environment env = app::Environment::real();
  env.save_command = [](tasks::StateToSave snapshot, tasks::SaveOptions) {
    benchmark::DoNotOptimize(snapshot.tasks.get());
    return gui::Command<app::Message>::none();
  };
  return env;
}

void turn() {
  QCoreApplication::processEvents();
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

struct Page {
  QWidget window;
  gui::qt::Applier applier{window, gui::qt::RenderContext{}};
  explicit Page(const app::AppState& state) {
    window.resize(500, 800);
    applier.render(app::view(state).node());
    window.show();
    for (int i = 0; i < 3; ++i) turn();
  }
};

// `save_each_key`: every key starts a save (its snapshot copies the list), as
// right after a finished save; otherwise a save is running, as for the keys
// typed during one (saves pause 500 ms, so most keys).
void type_on_main_page(benchmark::State& bench, bool save_each_key) {
  const auto env = bench_environment();
  auto state = state_with(static_cast<int>(bench.range(0)));
  Page page(state);

  std::string typed;
  for (auto _ : bench) {
    typed.push_back(static_cast<char>('a' + typed.size() % 26));
    if (auto* loaded = std::get_if<app::Loaded>(&state)) loaded->state.saving = !save_each_key;
    auto follow_up = app::update(state, app::InputEdited{typed}, env);
    benchmark::DoNotOptimize(follow_up);
    page.applier.render(app::view(state).node());
    turn();
  }
  bench.counters["tasks"] = static_cast<double>(bench.range(0));
}
void BM_KeystrokeOnMainPage(benchmark::State& bench) { type_on_main_page(bench, true); }
void BM_KeystrokeWhileSaving(benchmark::State& bench) { type_on_main_page(bench, false); }
BENCHMARK(BM_KeystrokeOnMainPage)->Arg(1'000)->Arg(10'000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_KeystrokeWhileSaving)->Arg(1'000)->Arg(10'000)->Unit(benchmark::kMillisecond);

// KiB of the description, and whether it is in words.
void long_descriptions(benchmark::internal::Benchmark* b) {
  for (int kib : {32, 256, 1024, 4096}) b->Args({kib, 0});
  b->Args({1024, 1});
  b->Unit(benchmark::kMillisecond);
}

// From the state to the main page on screen, its one row laid out.
void BM_FirstRenderOfALongDescription(benchmark::State& bench) {
  const auto state = state_with_long_description(bench);
  for (auto _ : bench) {
    Page page(state);
    benchmark::DoNotOptimize(page.window.isVisible());
  }
}
BENCHMARK(BM_FirstRenderOfALongDescription)->Apply(long_descriptions)->Iterations(1);

// Keys into the new-task input beside the long row.
void BM_KeystrokeBesideALongDescription(benchmark::State& bench) {
  const auto env = bench_environment();
  auto state = state_with_long_description(bench);
  Page page(state);
  std::string typed;
  for (auto _ : bench) {
    typed.push_back('k');
    app::update(state, app::InputEdited{typed}, env);
    page.applier.render(app::view(state).node());
    turn();
  }
}
BENCHMARK(BM_KeystrokeBesideALongDescription)->Apply(long_descriptions);

// Keys at the end of the long description in its row's input: the input
// takes the key, then the update and the render follow its new text.
void BM_KeystrokeInALongDescription(benchmark::State& bench) {
  const auto env = bench_environment();
  auto state = state_with_long_description(bench, true);
  Page page(state);
  auto* edit = page.window.findChild<QLineEdit*>("task-0");
  if (!edit) return bench.SkipWithError("no row input");
  edit->end(false);
  for (auto _ : bench) {
    edit->insert("k");
    app::update(state, app::ForTask{0, app::TaskMessage(app::row::EditText{edit->text().toStdString()})},
                env);
    page.applier.render(app::view(state).node());
    turn();
  }
  bench.counters["input_chars"] = static_cast<double>(edit->text().size());
}
BENCHMARK(BM_KeystrokeInALongDescription)->Apply(long_descriptions);

}  // namespace

int main(int argc, char** argv) {
  gui::keep_freed_memory_for_reuse();
  static int qt_argc = 1;
  static char name[] = "keystroke_bench";
  static char* qt_argv[] = {name, nullptr};
  QCoreApplication::setAttribute(Qt::AA_UseStyleSheetPropagationInWidgetStyles);
  auto* qt = new QApplication(qt_argc, qt_argv);  // never torn down
  gui::qt::apply_theme(*qt, gui::Theme::builtin(gui::ThemeName::Light));
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
}
