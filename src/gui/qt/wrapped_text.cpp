#include "gui/qt/wrapped_text.hpp"

#include <QPainter>
#include <algorithm>
#include <cmath>

namespace nelvi::gui::qt {
namespace {

constexpr qsizetype first_window = 256;  // characters
constexpr qsizetype lines_per_window = 16;
constexpr qsizetype window_cap = 8192;
// A line that ends closer than this to its window's cut may end elsewhere
// in the whole text: the cut ends the word, the spaces or the cluster.
constexpr qsizetype cut_margin = 16;
constexpr qsizetype one_line_piece = 4096;

// A few lines' worth after lines of `line_length` characters, but no more
// than `window_cap` unless two lines need more: a huge layout costs more
// to allocate than to shape.
qsizetype next_window(qsizetype line_length) {
  return std::max({first_window, std::min(line_length * lines_per_window, window_cap), 2 * line_length});
}

// At most `wanted` characters from `start`, never half a surrogate pair.
qsizetype window_length(const QString& text, qsizetype start, qsizetype wanted) {
  qsizetype end = std::min(text.size(), start + wanted);
  if (end < text.size() && text.at(end - 1).isHighSurrogate()) ++end;
  return end - start;
}

// Every window takes the direction of the whole text, not of its own first
// strong character.
QTextOption with_direction(QTextOption option, const QString& text) {
  if (option.textDirection() == Qt::LayoutDirectionAuto)
    option.setTextDirection(text.isRightToLeft() ? Qt::RightToLeft : Qt::LeftToRight);
  return option;
}

}  // namespace

WrappedText::WrappedText(const QString& text, const QFont& font, const QTextOption& option, qreal width,
                         qreal max_height)
    : text_(text), font_(font), option_(with_direction(option, text)), width_(width) {
  Window window;
  qsizetype wanted = first_window;
  for (;;) {
    window.length = window_length(text_, window.start, wanted);
    QTextLayout layout(text_.mid(window.start, window.length), font_);
    const int lines = lay_out(layout, window);
    if (lines == 0) {
      wanted *= 2;
      continue;
    }
    windows_.push_back(window);
    const QTextLine last = layout.lineAt(lines - 1);
    const qsizetype used = last.textStart() + last.textLength();
    window.top += last.y() + last.height();
    window.start += used;
    if (window.start >= text_.size() || window.top >= max_height) break;
    wanted = next_window(used / lines);
  }
  height_ = window.top;
}

int WrappedText::lay_out(QTextLayout& layout, const Window& window) const {
  const bool ends_text = window.start + window.length >= text_.size();
  layout.setTextOption(option_);
  layout.beginLayout();
  int lines = 0;
  qreal y = 0;
  for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
    line.setLineWidth(width_);
    if (!ends_text && line.textStart() + line.textLength() + cut_margin > window.length) break;
    line.setPosition(QPointF(0, y));
    y += line.height();
    ++lines;
  }
  layout.endLayout();
  return lines;
}

void WrappedText::for_each_line(qreal top, qreal bottom, const LineVisit& visit) const {
  auto window = std::upper_bound(windows_.begin(), windows_.end(), top,
                                 [](qreal y, const Window& w) { return y < w.top; });
  if (window != windows_.begin()) --window;
  for (; window != windows_.end() && window->top < bottom; ++window) {
    QTextLayout layout(text_.mid(window->start, window->length), font_);
    const int lines = lay_out(layout, *window);
    for (int i = 0; i < lines; ++i) {
      const QTextLine line = layout.lineAt(i);
      const qreal line_top = window->top + line.y();
      if (line_top + line.height() > top && line_top < bottom)
        visit(line, window->start + line.textStart(), line_top);
    }
  }
}

void WrappedText::draw(QPainter& painter, QPointF origin, qreal top, qreal bottom) const {
  for_each_line(top, bottom, [&](const QTextLine& line, qsizetype, qreal line_top) {
    line.draw(&painter, origin + QPointF(0, line_top - line.y()));
  });
}

QSize one_line_size(const QString& text, const QFont& font, int cap) {
  QTextOption option;
  option.setWrapMode(QTextOption::NoWrap);
  qreal width = 0, height = 0;
  for (qsizetype start = 0; start < text.size() && width < cap;) {
    const qsizetype length = window_length(text, start, one_line_piece);
    QTextLayout layout(text.mid(start, length), font);
    layout.setTextOption(option);
    layout.beginLayout();
    while (layout.createLine().isValid()) {
    }
    layout.endLayout();
    // A line without wrapping is laid out only when the next one is made.
    qreal piece_height = 0;
    for (int i = 0; i < layout.lineCount(); ++i) piece_height += layout.lineAt(i).height();
    // Rounded up piece by piece, so the sum is never short of the whole.
    width += std::ceil(layout.maximumWidth() - 0.01);
    height = std::max(height, piece_height);
    start += length;
  }
  return {static_cast<int>(std::min<qreal>(width, cap)), static_cast<int>(std::ceil(height - 0.01))};
}

}  // namespace nelvi::gui::qt
