#include "gui/qt/text_label.hpp"

namespace nelvi::gui::qt {

QSize TextLabel::sizeHint() const {
  if (!wordWrap() || text().isEmpty()) return QLabel::sizeHint();
  const QRect one_line = fontMetrics().boundingRect(QRect(0, 0, QWIDGETSIZE_MAX, QWIDGETSIZE_MAX),
                                                    Qt::TextExpandTabs, text());
  const QMargins m = contentsMargins();
  const int width = one_line.width() + m.left() + m.right() + 2 * margin() + 1;
  return {width, heightForWidth(width)};
}

}  // namespace nelvi::gui::qt
