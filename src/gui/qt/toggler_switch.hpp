#pragma once

#include <QAbstractButton>

namespace nelvi::gui::qt {

// A checkable switch with its label: the label at the left, the switch
// after it (at the right edge when the widget is given more room). Painted
// from the palette (Highlight when on, Mid when off) so it follows the theme.
class TogglerSwitch : public QAbstractButton {
  Q_OBJECT
 public:
  explicit TogglerSwitch(QWidget* parent = nullptr);
  QSize sizeHint() const override;
  QSize minimumSizeHint() const override;

 protected:
  void paintEvent(QPaintEvent* event) override;
  bool hitButton(const QPoint& pos) const override;
};

}  // namespace nelvi::gui::qt
