#include "gui/qt/content_scroll_area.hpp"

#include <QEvent>
#include <QScrollBar>

namespace nelvi::gui::qt {

ContentScrollArea::ContentScrollArea(QWidget* parent) : QScrollArea(parent) {
  setWidgetResizable(true);
  setFrameShape(QFrame::NoFrame);
  setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  // Tab goes straight on to the content: the area itself draws no focus,
  // and a stop that shows nothing loses the user. Tab into a row scrolls
  // the row into view all the same.
  setFocusPolicy(Qt::NoFocus);
}

QSize ContentScrollArea::sizeHint() const {
  const int frame = 2 * frameWidth();
  QSize content = widget() ? widget()->sizeHint() : QSize(0, 0);
  if (widget() && widget()->hasHeightForWidth() && viewport()->width() > 0)
    content.setHeight(widget()->heightForWidth(viewport()->width()));
  return {content.width() + frame + verticalScrollBar()->sizeHint().width(), content.height() + frame};
}

QSize ContentScrollArea::minimumSizeHint() const { return {0, 0}; }

bool ContentScrollArea::eventFilter(QObject* watched, QEvent* event) {
  // The content's size changed: our hint changes with it.
  if (watched == widget() && event->type() == QEvent::LayoutRequest) updateGeometry();
  return QScrollArea::eventFilter(watched, event);
}

}  // namespace nelvi::gui::qt
