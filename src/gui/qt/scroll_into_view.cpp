/*
 * Walks up from the widget's parent to the top, and each QScrollArea whose content contains `w`
 * scrolls to show it, inner areas before outer ones.
 */
#include "gui/qt/scroll_into_view.hpp"

#include <QScrollArea>

namespace nelvi::gui::qt {

void scroll_into_view(QWidget& w) {
  for (QWidget* p = w.parentWidget(); p; p = p->parentWidget())
    if (auto* area = qobject_cast<QScrollArea*>(p);
        area && area->widget() && area->widget()->isAncestorOf(&w))
      area->ensureWidgetVisible(&w);
}

}  // namespace nelvi::gui::qt
