// The Qt backend with long task lists: first render, the keystroke case
// (view rebuild + diff + apply after one input value changed), scrolling
// frames and resident memory. Offscreen.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <QApplication>
#include <QScrollArea>
#include <QScrollBar>
#include <QWidget>
#include <chrono>
#include <fstream>
#include <memory>
#include <string>

#include "gui/diff.hpp"
#include "gui/element.hpp"
#include "gui/qt/applier.hpp"
#include "offscreen_bench_main.hpp"

namespace {

using namespace nelvi::gui;
using Msg = int;

// A row like the task list's: a text, an icon button and a check box.
Element<Msg> task_row(int i) {
  // Row i is numbered from 1, so i = 0 reads "1.write the weekly report"; the edit button sends i,
  // and the check box sends i whatever its new state, starting checked on every third row (i = 0,
  // 3, 6, ...).
  return row<Msg>({.spacing = 8, .width = fill, .align_y = Alignment::Center},
                  {text<Msg>({.content = std::to_string(i + 1) + ".write the weekly report", .width = fill}),
                   button<Msg>({.role = ButtonRole::Text, .accessible_name = "edit"},
                               text<Msg>({.content = "\u270E", .size = 22, .width = 20}), i),
                   checkbox<Msg>({.checked = i % 3 == 0}, [i](bool) { return i; })});
}

Element<Msg> view(int rows, const std::string& input) {
  std::vector<std::pair<Key, Element<Msg>>> items;
  items.reserve(static_cast<std::size_t>(rows));
  // Every key is {7, i}: the first part is the same for all rows and the second is the row index,
  // so a row gets the same key in each tree built with the same row count.
  for (int i = 0; i < rows; ++i) items.emplace_back(Key{7, static_cast<std::uint64_t>(i)}, task_row(i));
  return column<Msg>({.spacing = 10, .padding = 10, .width = fill, .height = fill},
                     {text_input<Msg>({.id = "new-task", .placeholder = "新任务...", .value = input},
                                      [](std::string) { return 0; }),
                      scrollable<Msg>({.height = fill},
                                      keyed_column<Msg>({.spacing = 10, .width = fill}, std::move(items)))});
}

// The applier is declared after the window, so it is destroyed first; it is made in the
// constructor body, once the window exists and is sized.
struct Screen {
  QWidget window;
  std::unique_ptr<qt::Applier> applier;
  Screen() {
    window.resize(500, 800);
    applier = std::make_unique<qt::Applier>(window, qt::RenderContext{});
  }
  void settle() {
    // Several turns rather than one, so events posted while an earlier turn ran are handled too.
    for (int i = 0; i < 3; ++i) turn();
  }
  // One turn of the event loop, deferred deletes included as exec() does.
  static void turn() {
    QCoreApplication::processEvents();
    // Without this, widgets passed to deleteLater would stay alive outside exec(), and their cost
    // would land in later measurements.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  }
};

// The second field of statm is the resident set in pages, e.g. 25,600 pages of 4,096 bytes give
// 100 MiB; if the file cannot be read, both fields stay 0 and so does the result.
double resident_mib() {
  std::ifstream statm("/proc/self/statm");
  long pages = 0, resident = 0;
  statm >> pages >> resident;
  return static_cast<double>(resident) * static_cast<double>(sysconf(_SC_PAGESIZE)) / (1024.0 * 1024.0);
}

void BM_FirstRender(benchmark::State& state) {
  const int rows = static_cast<int>(state.range(0));
  for (auto _ : state) {
    // Making the Screen and the element tree is untimed; the timed part is render, show and
    // settling.
    state.PauseTiming();
    auto screen = std::make_unique<Screen>();
    Node tree = view(rows, "").node();
    state.ResumeTiming();
    screen->applier->render(std::move(tree));
    screen->window.show();
    screen->settle();
    state.PauseTiming();
    // Teardown is untimed too, followed by one processEvents turn before the next iteration.
    screen.reset();
    QCoreApplication::processEvents();
    state.ResumeTiming();
  }
}
BENCHMARK(BM_FirstRender)->Arg(1'000)->Arg(10'000)->Unit(benchmark::kMillisecond);

void BM_Keystroke(benchmark::State& state) {
  const int rows = static_cast<int>(state.range(0));
  Screen screen;
  screen.applier->render(view(rows, "").node());
  screen.window.show();
  screen.settle();
  std::string input;
  for (auto _ : state) {
    // Each iteration adds one character, so consecutive trees differ only in the input's value,
    // e.g. "aaa" then "aaaa".
    input += 'a';
    screen.applier->render(view(rows, input).node());
    Screen::turn();
  }
  // Read once after the loop; it is the whole process's resident set, not only this page's.
  state.counters["rss_MiB"] = resident_mib();
}
BENCHMARK(BM_Keystroke)->Arg(1'000)->Arg(10'000)->Unit(benchmark::kMillisecond);

// The keystroke case in parts: building the tree alone, and diffing two.
void BM_KeystrokeViewOnly(benchmark::State& state) {
  const int rows = static_cast<int>(state.range(0));
  std::string input;
  for (auto _ : state) {
    input += 'a';
    benchmark::DoNotOptimize(view(rows, input).node());
  }
}
BENCHMARK(BM_KeystrokeViewOnly)->Arg(10'000)->Unit(benchmark::kMillisecond);

void BM_KeystrokeDiffOnly(benchmark::State& state) {
  const int rows = static_cast<int>(state.range(0));
  // Both trees are built once and differ only in the input value, so each iteration times diff
  // alone.
  Node before = view(rows, "a").node(), after = view(rows, "ab").node();
  for (auto _ : state) benchmark::DoNotOptimize(diff(before, after));
}
BENCHMARK(BM_KeystrokeDiffOnly)->Arg(10'000)->Unit(benchmark::kMillisecond);

// The backend's share of the keystroke case: diff + apply + one loop turn,
// with the trees built beforehand.
void BM_KeystrokeRenderOnly(benchmark::State& state) {
  const int rows = static_cast<int>(state.range(0));
  Screen screen;
  screen.applier->render(view(rows, "").node());
  screen.window.show();
  screen.settle();
  std::string input;
  for (auto _ : state) {
    state.PauseTiming();
    input += 'a';
    Node next = view(rows, input).node();
    state.ResumeTiming();
    screen.applier->render(std::move(next));
    Screen::turn();
  }
}
BENCHMARK(BM_KeystrokeRenderOnly)->Arg(1'000)->Arg(10'000)->Unit(benchmark::kMillisecond);

// One pass from the top to the bottom, 120 pixels a frame, each frame
// painted; the slowest frame is the figure that matters.
void BM_ScrollToBottom(benchmark::State& state) {
  const int rows = static_cast<int>(state.range(0));
  Screen screen;
  screen.applier->render(view(rows, "").node());
  screen.window.show();
  screen.settle();
  // The scroll bar is taken from the first QScrollArea found under the window.
  QScrollBar* bar = screen.window.findChild<QScrollArea*>()->verticalScrollBar();
  double slowest = 0;
  long frames = 0;
  for (auto _ : state) {
    // Each pass starts from the top, settled, so the reset's work does not fall into the first
    // frame.
    bar->setValue(0);
    screen.settle();
    // QScrollBar clamps to its maximum, so the last step can be short: with maximum 250 the frames
    // stop at 120, 240 and 250.
    while (bar->value() < bar->maximum()) {
      const auto start = std::chrono::steady_clock::now();
      bar->setValue(bar->value() + 120);
      Screen::turn();
      // repaint() paints at once, so the frame time includes painting rather than only scheduling
      // it.
      screen.window.repaint();
      const std::chrono::duration<double, std::milli> took = std::chrono::steady_clock::now() - start;
      slowest = std::max(slowest, took.count());
      ++frames;
    }
  }
  state.counters["max_frame_ms"] = slowest;
  state.counters["frames"] = static_cast<double>(frames);
}
// One iteration, so the slowest frame and the frame count describe a single pass.
BENCHMARK(BM_ScrollToBottom)->Arg(10'000)->Unit(benchmark::kMillisecond)->Iterations(1);

void BM_ResidentMemory(benchmark::State& state) {
  const int rows = static_cast<int>(state.range(0));
  for (auto _ : state) {
    // Taken before the Screen exists, so added_MiB covers the window, the applier and the rendered
    // page.
    const double before = resident_mib();
    Screen screen;
    screen.applier->render(view(rows, "").node());
    screen.window.show();
    screen.settle();
    state.counters["rss_MiB"] = resident_mib();
    state.counters["added_MiB"] = resident_mib() - before;
  }
}
BENCHMARK(BM_ResidentMemory)->Arg(10'000)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace

// The shared main makes the offscreen QApplication that widgets need, then runs the benchmarks and
// leaves through std::_Exit.
int main(int argc, char** argv) { return run_offscreen_benchmarks(argc, argv); }
