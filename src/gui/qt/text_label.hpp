#pragma once

#include <QLabel>

namespace nelvi::gui::qt {

// A label whose preferred width with word wrapping is its text on one line
// (QLabel prefers a narrower, squarer block), so a shrinking text keeps to
// one line while there is room and wraps only when the room runs out.
class TextLabel : public QLabel {
  Q_OBJECT
 public:
  explicit TextLabel(QWidget* parent = nullptr) : QLabel(parent) {}
  QSize sizeHint() const override;
};

}  // namespace nelvi::gui::qt
