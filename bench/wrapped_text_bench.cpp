// A task row's label text wrapped at a row's width: the windowed layout
// (WrappedText) beside one QTextLayout over the whole text, for texts in
// one word and in words. The whole layout of one long word grows with the
// square of its length, so it runs only on the shorter ones. Offscreen.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QImage>
#include <QPainter>
#include <QTextLayout>
#include <limits>
#include <string>

#include "gui/qt/wrapped_text.hpp"
#include "offscreen_bench_main.hpp"

namespace {

using nelvi::gui::qt::WrappedText;

constexpr qreal row_label_width = 341;  // the label's width in a 500-wide window

QString text_of(const benchmark::State& state) {
  const auto size = static_cast<qsizetype>(state.range(0)) * 1024;
  const QString unit = state.range(1) ? "abcdefghi " : "abcdefghij";
  QString text;
  text.reserve(size + unit.size());
  while (text.size() < size) text += unit;
  text.truncate(size);
  return text;
}

QFont row_font() {
  QFont font;
  font.setPixelSize(17);
  return font;
}

QTextOption wrapping() {
  QTextOption option;
  option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
  return option;
}

// The whole text, as one QTextLayout lays out, though a label stops at
// the tallest widget Qt's layouts allow.
constexpr qreal whole = std::numeric_limits<qreal>::infinity();

void BM_WrappedText(benchmark::State& state) {
  const QString text = text_of(state);
  qreal height = 0;
  for (auto _ : state) height = WrappedText(text, row_font(), wrapping(), row_label_width, whole).height();
  state.counters["lines_px"] = height;
}
BENCHMARK(BM_WrappedText)
    ->ArgsProduct({{32, 256, 1024, 4096}, {0, 1}})
    ->Unit(benchmark::kMillisecond)
    ->MinTime(0.5);

void BM_WholeQTextLayout(benchmark::State& state) {
  const QString text = text_of(state);
  qreal height = 0;
  for (auto _ : state) {
    QTextLayout layout(text, row_font());
    layout.setTextOption(wrapping());
    layout.beginLayout();
    height = 0;
    for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
      line.setLineWidth(row_label_width);
      height += line.height();
    }
    layout.endLayout();
  }
  state.counters["lines_px"] = height;
}
BENCHMARK(BM_WholeQTextLayout)
    ->Args({32, 0})
    ->Args({128, 0})
    ->Args({32, 1})
    ->Args({1024, 1})
    ->Unit(benchmark::kMillisecond)
    ->MinTime(0.5);

// The visible part of a long label painted again, as when it scrolls.
void BM_WrappedTextPaintOneScreen(benchmark::State& state) {
  const QString text = text_of(state);
  const WrappedText wrapped(text, row_font(), wrapping(), row_label_width, whole);
  QImage image(static_cast<int>(row_label_width), 800, QImage::Format_ARGB32_Premultiplied);
  const qreal middle = wrapped.height() / 2;
  for (auto _ : state) {
    QPainter painter(&image);
    wrapped.draw(painter, QPointF(0, -middle), middle, middle + 800);
  }
}
BENCHMARK(BM_WrappedTextPaintOneScreen)->Args({4096, 0})->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) { return run_offscreen_benchmarks(argc, argv); }
