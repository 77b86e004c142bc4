#pragma once

#include <QFont>
#include <QLayoutItem>
#include <QString>
#include <QTextLayout>
#include <QTextOption>
#include <functional>
#include <vector>

class QPainter;

namespace nelvi::gui::qt {

// A plain text broken into lines of one width as QTextLayout breaks it (the
// wrap mode of `option`), in time linear in the text. QTextLayout on its
// own scans the rest of an unbroken word for every line it takes from it,
// so one word of n characters costs n² there. Here the text is laid out in
// windows a few lines long, and a line counts only when it ends well
// inside its window, where more text could not have moved its end; the
// next window starts where the last line that counted ended.
class WrappedText {
 public:
  // Lines that would start below `max_height` are not laid out: Qt's
  // layouts make no widget taller than QLAYOUTSIZE_MAX, so they never show.
  WrappedText(const QString& text, const QFont& font, const QTextOption& option, qreal width,
              qreal max_height = QLAYOUTSIZE_MAX);

  qreal width() const { return width_; }
  qreal height() const { return height_; }

  // Every line that crosses the band from `top` to `bottom`, with the
  // position of its first character in the text and its top.
  using LineVisit = std::function<void(const QTextLine& line, qsizetype start, qreal top)>;
  void for_each_line(qreal top, qreal bottom, const LineVisit& visit) const;

  // Draws the lines that cross the band, the text's top left at `origin`.
  void draw(QPainter& painter, QPointF origin, qreal top, qreal bottom) const;

 private:
  struct Window {
    qsizetype start = 0;
    qsizetype length = 0;
    qreal top = 0;
  };

  // Lays out the window's text in `layout`; returns the number of lines
  // that count.
  int lay_out(QTextLayout& layout, const Window& window) const;

  QString text_;
  QFont font_;
  QTextOption option_;
  qreal width_;
  qreal height_ = 0;
  std::vector<Window> windows_;
};

// The size of `text` on one line (not wrapped), its width up to `cap`, in
// whole pixels. A long text is measured in pieces, so that it needs no huge
// layout and overflows none of Qt's fixed-point widths; the pieces' widths
// are summed and their heights are not, so the height is that of a text
// without line separators.
QSize one_line_size(const QString& text, const QFont& font, int cap = QLAYOUTSIZE_MAX);

}  // namespace nelvi::gui::qt
