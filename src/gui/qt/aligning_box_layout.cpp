#include "gui/qt/aligning_box_layout.hpp"

#include <QWidget>
#include <algorithm>

namespace nelvi::gui::qt {
namespace {

bool shown(const QLayoutItem* item) { return item->widget() && !item->widget()->isHidden(); }

}  // namespace

AligningBoxLayout::AligningBoxLayout(Direction direction, QWidget* parent) : QBoxLayout(direction, parent) {}

bool AligningBoxLayout::vertical() const { return direction() == TopToBottom || direction() == BottomToTop; }

void AligningBoxLayout::set_cross_alignment(Qt::Alignment alignment) {
  if (alignment == cross_) return;
  cross_ = alignment;
  invalidate();
}

int AligningBoxLayout::gaps() const {
  int widgets = 0;
  for (int i = 0; i < count(); ++i)
    if (shown(itemAt(i))) ++widgets;
  return std::max(widgets - 1, 0);
}

int AligningBoxLayout::closing(int width) const {
  const int give = spacing() - std::min(spacing(), narrowest_gap);
  if (vertical() || give <= 0) return 0;
  const int closable = gaps() * give;
  if (closable == 0) return 0;
  return std::clamp(QBoxLayout::sizeHint().width() - width, 0, closable);
}

void AligningBoxLayout::setGeometry(const QRect& rect) {
  const int by = closing(rect.width());
  // QBoxLayout skips placing its children when its rectangle is unchanged,
  // which would leave them where the last closing moved them.
  if (by > 0 || closed_ > 0) QLayout::setGeometry(QRect());
  closed_ = by;
  if (by > 0) {
    // Laid out with all the room it would need, then the gaps close.
    QBoxLayout::setGeometry(rect.adjusted(0, 0, by, 0));
    close_gaps(by);
    return;
  }
  QBoxLayout::setGeometry(rect);
  if (vertical()) align_across(rect);
}

void AligningBoxLayout::close_gaps(int by) {
  const int n = gaps();
  int k = 0;
  for (int i = 0; i < count(); ++i) {
    QLayoutItem* item = itemAt(i);
    if (!shown(item)) continue;
    QWidget* w = item->widget();
    const int shift = by * k / n;
    if (shift != 0) w->move(direction() == RightToLeft ? w->x() + shift : w->x() - shift, w->y());
    ++k;
  }
}

void AligningBoxLayout::align_across(const QRect& rect) {
  const QRect room = rect.marginsRemoved(contentsMargins());
  for (int i = 0; i < count(); ++i) {
    QLayoutItem* item = itemAt(i);
    if (!shown(item)) continue;
    QWidget* w = item->widget();
    const int width = std::max(w->width(), item->minimumSize().width());
    const Qt::Alignment own = item->alignment() & Qt::AlignHorizontal_Mask;
    // Qt has placed a child that fills, and an aligned child that fits.
    if (width == room.width() || (own && width < room.width())) continue;
    const Qt::Alignment align = own ? own : cross_;
    int x = room.left();
    if (align & Qt::AlignHCenter)
      x += (room.width() - width) / 2;
    else if (align & Qt::AlignRight)
      x += room.width() - width;
    const QRect g(x, w->y(), width, w->height());
    if (g != w->geometry()) w->setGeometry(g);
  }
}

QSize AligningBoxLayout::minimumSize() const {
  QSize s = QBoxLayout::minimumSize();
  if (vertical()) {
    const QMargins m = contentsMargins();
    const int sides = m.left() + m.right();
    s.setWidth(std::max(s.width() - sides, sides));
  } else {
    s.setWidth(s.width() - gaps() * (spacing() - std::min(spacing(), narrowest_gap)));
  }
  return s;
}

int AligningBoxLayout::heightForWidth(int width) const {
  return QBoxLayout::heightForWidth(width + closing(width));
}

int AligningBoxLayout::minimumHeightForWidth(int width) const {
  return QBoxLayout::minimumHeightForWidth(width + closing(width));
}

}  // namespace nelvi::gui::qt
