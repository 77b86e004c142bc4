// The whole keystroke path on the real main page: update with InputEdited
// (its save rule included, the save itself replaced by a stand-in), the view,
// and the reconcile with live Qt widgets. Offscreen.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QWidget>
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

app::AppState state_with(int count) {
  auto loaded = app::LoadedState::initial({2026, 12, 16, 350, 2}, "/opt/nelvi/image/");
  for (int i = 0; i < count; ++i) {
    tasks::Task t;
    t.id = tasks::Uuid::new_v4();
    t.description = "task number " + std::to_string(i) + " with a few words";
    t.completed = i % 3 == 0;
    t.is_repeat = true;
    t.days_of_week = app::all_weekdays();
    loaded.tasks.push_back(std::move(t));
  }
  return app::Loaded{std::move(loaded)};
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

// `save_each_key`: every key starts a save (its snapshot copies the list), as
// right after a finished save; otherwise a save is running, as for the keys
// typed during one (saves pause 500 ms, so most keys).
void type_on_main_page(benchmark::State& bench, bool save_each_key) {
  const auto env = bench_environment();
  auto state = state_with(static_cast<int>(bench.range(0)));
  QWidget window;
  window.resize(500, 800);
  gui::qt::Applier applier(window, gui::qt::RenderContext{});
  applier.render(app::view(state).node());
  window.show();
  for (int i = 0; i < 3; ++i) turn();

  std::string typed;
  for (auto _ : bench) {
    typed.push_back(static_cast<char>('a' + typed.size() % 26));
    if (auto* loaded = std::get_if<app::Loaded>(&state)) loaded->state.saving = !save_each_key;
    auto follow_up = app::update(state, app::InputEdited{typed}, env);
    benchmark::DoNotOptimize(follow_up);
    applier.render(app::view(state).node());
    turn();
  }
  bench.counters["tasks"] = static_cast<double>(bench.range(0));
}
void BM_KeystrokeOnMainPage(benchmark::State& bench) { type_on_main_page(bench, true); }
void BM_KeystrokeWhileSaving(benchmark::State& bench) { type_on_main_page(bench, false); }
BENCHMARK(BM_KeystrokeOnMainPage)->Arg(1'000)->Arg(10'000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_KeystrokeWhileSaving)->Arg(1'000)->Arg(10'000)->Unit(benchmark::kMillisecond);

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
