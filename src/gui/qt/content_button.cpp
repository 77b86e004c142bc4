/*
 * Sizes the button by its layout's totals when a layout holds its content, else by the plain push
 * button's own hints.
 */
#include "gui/qt/content_button.hpp"

#include <QLayout>

namespace nelvi::gui::qt {

ContentButton::ContentButton(QWidget* parent) : QPushButton(parent) {}

QSize ContentButton::sizeHint() const {
  return layout() ? layout()->totalSizeHint() : QPushButton::sizeHint();
}

QSize ContentButton::minimumSizeHint() const {
  return layout() ? layout()->totalMinimumSize() : QPushButton::minimumSizeHint();
}

}  // namespace nelvi::gui::qt
