#pragma once

#include <benchmark/benchmark.h>

#include <QApplication>
#include <cstdlib>

// The main of a benchmark program that needs Qt widgets: an offscreen
// QApplication that lives until the end, then the benchmarks.
inline int run_offscreen_benchmarks(int argc, char** argv) {
  ::setenv("QT_QPA_PLATFORM", "offscreen", 0);
  static int qt_argc = 1;
  static char name[] = "nelvi_bench";
  static char* qt_argv[] = {name, nullptr};
  new QApplication(qt_argc, qt_argv);  // never torn down
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  std::_Exit(0);
}
