#include "gui/qt/text_label.hpp"

#include <QPainter>
#include <QTextLayout>
#include <algorithm>
#include <cmath>

namespace nelvi::gui::qt {
namespace {

// Lays `text` out in lines of `width` (unbounded when negative); returns the
// height of the block.
qreal lay_out(QTextLayout& layout, qreal width, Qt::Alignment align) {
  QTextOption option(align & Qt::AlignHorizontal_Mask);
  option.setWrapMode(width < 0 ? QTextOption::NoWrap : QTextOption::WrapAtWordBoundaryOrAnywhere);
  layout.setTextOption(option);
  layout.setCacheEnabled(true);
  qreal y = 0;
  layout.beginLayout();
  for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
    if (width >= 0) line.setLineWidth(width);
    line.setPosition(QPointF(0, y));
    y += line.height();
  }
  layout.endLayout();
  return y;
}

int ceil_px(qreal v) { return static_cast<int>(std::ceil(v - 0.01)); }

}  // namespace

bool TextLabel::wraps() const { return wordWrap() && textFormat() == Qt::PlainText && !text().isEmpty(); }

void TextLabel::keep_measurements_current() const {
  if (measured_text_ == text() && measured_font_ == font()) return;
  measured_text_ = text();
  measured_font_ = font();
  heights_ = {};
  one_line_width_ = widest_character_ = -1;
}

int TextLabel::text_height(int width) const {
  keep_measurements_current();
  for (const auto& known : heights_)
    if (known.width == width) return known.height;
  QTextLayout layout(text(), font());
  const int height = ceil_px(lay_out(layout, std::max(width, 1), alignment()));
  heights_[next_height_] = {width, height};
  next_height_ = (next_height_ + 1) % heights_.size();
  return height;
}

int TextLabel::one_line_width() const {
  keep_measurements_current();
  if (one_line_width_ < 0) {
    QTextLayout layout(text(), font());
    lay_out(layout, -1, alignment());
    one_line_width_ = ceil_px(layout.maximumWidth());
  }
  return one_line_width_;
}

int TextLabel::widest_character() const {
  keep_measurements_current();
  if (widest_character_ < 0) {
    const QFontMetrics fm = fontMetrics();
    const QString content = text();
    widest_character_ = 0;
    for (qsizetype i = 0; i < content.size();) {
      const qsizetype step = content.at(i).isHighSurrogate() && i + 1 < content.size() ? 2 : 1;
      widest_character_ = std::max(widest_character_, fm.horizontalAdvance(content.mid(i, step)));
      i += step;
    }
  }
  return widest_character_;
}

int TextLabel::heightForWidth(int width) const {
  if (!wraps()) return QLabel::heightForWidth(width);
  const QMargins m = contentsMargins();
  const int inner = width - m.left() - m.right() - 2 * margin();
  return text_height(inner) + m.top() + m.bottom() + 2 * margin();
}

QSize TextLabel::sizeHint() const {
  if (!wraps()) return QLabel::sizeHint();
  const QMargins m = contentsMargins();
  const int width = one_line_width() + m.left() + m.right() + 2 * margin() + 1;
  return {width, heightForWidth(width)};
}

// Narrow enough for the widest single character, so a squeezed label wraps
// rather than pushing its parents wider than the window.
QSize TextLabel::minimumSizeHint() const {
  if (!wraps()) return QLabel::minimumSizeHint();
  const QMargins m = contentsMargins();
  const int width = widest_character() + m.left() + m.right() + 2 * margin() + 1;
  return {width, fontMetrics().height() + m.top() + m.bottom() + 2 * margin()};
}

void TextLabel::paintEvent(QPaintEvent* event) {
  if (!wraps()) return QLabel::paintEvent(event);
  const QRect area = contentsRect().marginsRemoved(QMargins(margin(), margin(), margin(), margin()));
  QTextLayout layout(text(), font());
  const qreal height = lay_out(layout, std::max(area.width(), 1), alignment());
  qreal top = area.top();
  if (alignment() & Qt::AlignVCenter)
    top += (area.height() - height) / 2;
  else if (alignment() & Qt::AlignBottom)
    top += area.height() - height;
  QPainter painter(this);
  painter.setPen(palette().color(foregroundRole()));
  layout.draw(&painter, QPointF(area.left(), top));
}

}  // namespace nelvi::gui::qt
