#pragma once

#include <QLineEdit>

namespace nelvi::gui::qt {

// A line edit that shows its placeholder while it is empty, also when it
// has the focus and centres its text (QLineEdit hides it then).
class PlaceholderLineEdit : public QLineEdit {
  Q_OBJECT
 public:
  explicit PlaceholderLineEdit(QWidget* parent = nullptr) : QLineEdit(parent) {}

 protected:
  void paintEvent(QPaintEvent* event) override;
};

}  // namespace nelvi::gui::qt
