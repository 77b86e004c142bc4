#include "gui/qt/placeholder_line_edit.hpp"

#include <QPainter>
#include <QStyleOptionFrame>

namespace nelvi::gui::qt {
namespace {

// QLineEdit's own inset of its text line inside the contents rectangle.
constexpr int line_inset_x = 2;

}  // namespace

void PlaceholderLineEdit::paintEvent(QPaintEvent* event) {
  QLineEdit::paintEvent(event);
  const bool hidden_by_qt = hasFocus() && (alignment() & Qt::AlignHCenter);
  if (!hidden_by_qt || !text().isEmpty() || placeholderText().isEmpty()) return;
  QStyleOptionFrame panel;
  initStyleOption(&panel);
  const QRect contents =
      style()->subElementRect(QStyle::SE_LineEditContents, &panel, this).marginsRemoved(textMargins());
  const QRect line = contents.adjusted(line_inset_x, 0, -line_inset_x, 0);
  QPainter painter(this);
  painter.setClipRect(contents);
  painter.setPen(palette().placeholderText().color());
  const QString shown = fontMetrics().elidedText(placeholderText(), Qt::ElideRight, line.width());
  painter.drawText(line, Qt::AlignHCenter | Qt::AlignVCenter, shown);
}

}  // namespace nelvi::gui::qt
