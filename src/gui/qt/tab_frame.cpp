/*
 * Sends Tab and Shift+Tab focus moves inside this frame to the widget the Next callback picks, and
 * scrolls that widget into view.
 */
#include "gui/qt/tab_frame.hpp"

#include <QApplication>
#include <utility>

#include "gui/qt/scroll_into_view.hpp"

namespace nelvi::gui::qt {

TabFrame::TabFrame(Next next, QWidget* parent) : QWidget(parent), next_(std::move(next)) {}

bool TabFrame::focusNextPrevChild(bool next) {
  const QWidget* from = QApplication::focusWidget();
  // Focus outside the frame, or a null answer, falls back to Qt's focus chain.
  QWidget* to = from && isAncestorOf(from) ? next_(*from, next) : nullptr;
  if (!to) return QWidget::focusNextPrevChild(next);
  to->setFocus(next ? Qt::TabFocusReason : Qt::BacktabFocusReason);
  scroll_into_view(*to);
  return true;
}

}  // namespace nelvi::gui::qt
