#pragma once

#include <QLineEdit>

namespace nelvi::gui::qt {

// A line edit that shows its placeholder while it is empty, also when it
// has the focus and centres its text (QLineEdit hides it then), but not
// beside an input method's open composition.
class PlaceholderLineEdit : public QLineEdit {
  Q_OBJECT
 public:
  explicit PlaceholderLineEdit(QWidget* parent = nullptr) : QLineEdit(parent) {}

  // Shows a value the program sets, which is no edit of the user's.
  void set_value(const QString& value);

 protected:
  void inputMethodEvent(QInputMethodEvent* event) override;
  void paintEvent(QPaintEvent* event) override;

 private:
  bool composing_ = false;
};

}  // namespace nelvi::gui::qt
