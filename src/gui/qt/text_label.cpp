#include "gui/qt/text_label.hpp"

#include <QPaintEvent>
#include <QPainter>
#include <QSet>
#include <algorithm>
#include <cmath>

#include "gui/qt/wrapped_text.hpp"

namespace nelvi::gui::qt {
namespace {

QTextOption wrapping(Qt::Alignment align) {
  QTextOption option(align & Qt::AlignHorizontal_Mask);
  option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
  return option;
}

int ceil_px(qreal v) { return static_cast<int>(std::ceil(v - 0.01)); }

}  // namespace

bool TextLabel::wraps() const { return wordWrap() && textFormat() == Qt::PlainText && !text().isEmpty(); }

void TextLabel::keep_measurements_current() const {
  if (measured_text_ == text() && measured_font_ == font() && measured_alignment_ == alignment()) return;
  measured_text_ = text();
  measured_font_ = font();
  measured_alignment_ = alignment();
  layouts_ = {};
  one_line_ = {-1, -1};
  breaks_lines_ = measured_text_.contains(QChar::LineSeparator);
  widest_character_ = -1;
}

std::shared_ptr<const WrappedText> TextLabel::wrapped(int width) const {
  keep_measurements_current();
  width = std::max(width, 1);
  for (const auto& known : layouts_)
    if (known && known->width() == width) return known;
  auto& slot = layouts_[next_layout_];
  slot = std::make_shared<const WrappedText>(text(), font(), wrapping(alignment()), width);
  next_layout_ = (next_layout_ + 1) % layouts_.size();
  return slot;
}

QSize TextLabel::one_line() const {
  keep_measurements_current();
  if (one_line_.width() < 0) one_line_ = one_line_size(text(), font());
  return one_line_;
}

std::optional<int> TextLabel::one_line_height(int width) const {
  const QSize line = one_line();
  // A text wider than the cap is wider than any widget in a layout can be:
  // at the cap it is taken as one line too, rather than laid out in lines
  // no window could show.
  if (breaks_lines_ || width < line.width()) return std::nullopt;
  return line.height();
}

int TextLabel::widest_character() const {
  keep_measurements_current();
  if (widest_character_ < 0) {
    const QFontMetrics fm = fontMetrics();
    const QString content = text();
    QSet<char32_t> measured;  // a long text repeats its characters
    widest_character_ = 0;
    for (qsizetype i = 0; i < content.size();) {
      const qsizetype step = content.at(i).isHighSurrogate() && i + 1 < content.size() ? 2 : 1;
      const char32_t code =
          step == 2 ? QChar::surrogateToUcs4(content.at(i), content.at(i + 1)) : content.at(i).unicode();
      if (!measured.contains(code)) {
        measured.insert(code);
        widest_character_ = std::max(widest_character_, fm.horizontalAdvance(content.mid(i, step)));
      }
      i += step;
    }
  }
  return widest_character_;
}

int TextLabel::heightForWidth(int width) const {
  if (!wraps()) return QLabel::heightForWidth(width);
  const QMargins m = contentsMargins();
  const int inner = width - m.left() - m.right() - 2 * margin();
  const auto line = one_line_height(inner);
  const int height = line ? *line : std::min(ceil_px(wrapped(inner)->height()), QLAYOUTSIZE_MAX);
  return height + m.top() + m.bottom() + 2 * margin();
}

QSize TextLabel::sizeHint() const {
  if (!wraps()) return QLabel::sizeHint();
  const QMargins m = contentsMargins();
  const int width = one_line().width() + m.left() + m.right() + 2 * margin() + 1;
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

// Only the lines in the damaged band are laid out again: a long text runs
// far past what the scroll area shows.
void TextLabel::paintEvent(QPaintEvent* event) {
  if (!wraps()) return QLabel::paintEvent(event);
  const QRect area = contentsRect().marginsRemoved(QMargins(margin(), margin(), margin(), margin()));
  const auto layout = wrapped(area.width());
  qreal top = area.top();
  if (alignment() & Qt::AlignVCenter)
    top += (area.height() - layout->height()) / 2;
  else if (alignment() & Qt::AlignBottom)
    top += area.height() - layout->height();
  QPainter painter(this);
  painter.setPen(palette().color(foregroundRole()));
  const QRect band = event->rect();
  layout->draw(painter, QPointF(area.left(), top), band.top() - top, band.bottom() + 1 - top);
}

}  // namespace nelvi::gui::qt
