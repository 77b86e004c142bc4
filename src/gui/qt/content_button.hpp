#pragma once

#include <QPushButton>

namespace nelvi::gui::qt {

// A push button whose content is a child widget tree in its layout rather
// than a text; it sizes itself by that content. Still a real button, so
// keyboards and screen readers treat it as one.
class ContentButton : public QPushButton {
  Q_OBJECT
 public:
  explicit ContentButton(QWidget* parent = nullptr);
  QSize sizeHint() const override;
  QSize minimumSizeHint() const override;
};

}  // namespace nelvi::gui::qt
