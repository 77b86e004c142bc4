#pragma once

#include <QScrollArea>

namespace nelvi::gui::qt {

// A vertical scroll area that asks to be as tall as its content, so a
// shrinking scrollable grows with its content up to the room its parent
// leaves and scrolls beyond that. QScrollArea's own size hint is taken once
// and capped at a few dozen lines.
class ContentScrollArea : public QScrollArea {
  Q_OBJECT

 public:
  explicit ContentScrollArea(QWidget* parent = nullptr);

  QSize sizeHint() const override;
  QSize minimumSizeHint() const override;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;
};

}  // namespace nelvi::gui::qt
