#include "gui/qt/placeholder_line_edit.hpp"

#include <QInputMethodEvent>
#include <QPainter>
#include <QSignalBlocker>
#include <QStyleOptionFrame>

namespace nelvi::gui::qt {
namespace {

// QLineEdit's own inset of its text line inside the contents rectangle.
constexpr int line_inset_x = 2;

}  // namespace

// Replacing the text resets the input method, which commits an open
// composition into the old text just before it goes: that commit would read
// as the user's edit of the old text. What a plain QLineEdit keeps of it is
// kept, and nothing is reported.
void PlaceholderLineEdit::set_value(const QString& value) {
  if (text() == value) return;
  QSignalBlocker quiet(this);
  setText(value);
}

void PlaceholderLineEdit::inputMethodEvent(QInputMethodEvent* event) {
  composing_ = !event->preeditString().isEmpty();
  QLineEdit::inputMethodEvent(event);
}

void PlaceholderLineEdit::paintEvent(QPaintEvent* event) {
  QLineEdit::paintEvent(event);
  const bool hidden_by_qt = hasFocus() && (alignment() & Qt::AlignHCenter);
  if (!hidden_by_qt || composing_ || !text().isEmpty() || placeholderText().isEmpty()) return;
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
