/*
 * Overrides QBoxLayout's placing and size queries so that a row can close its gaps or wrap, and a
 * column can spill into its margins and align its children across itself. setGeometry takes one of
 * four paths: wrapped lines from wrap_items, a widened layout with the children then shifted back,
 * a column laid out with its margins given and then aligned across, or the plain box layout. The
 * size queries use the same wraps_at and closing tests, so the heights Qt is told match what
 * setGeometry places. closed_ and wrapped_ remember the last placing, so the next one makes
 * QBoxLayout place anew.
 */
#include "gui/qt/aligning_box_layout.hpp"

#include <QWidget>
#include <algorithm>

#include "gui/qt/wrapped_lines.hpp"

namespace nelvi::gui::qt {
namespace {

// Only items with a visible widget count, so spacers and nested layouts are left out of wrapping,
// gap counting and gap closing.
bool shown(const QLayoutItem* item) { return item->widget() && !item->widget()->isHidden(); }

}  // namespace

AligningBoxLayout::AligningBoxLayout(Direction direction, QWidget* parent) : QBoxLayout(direction, parent) {}

bool AligningBoxLayout::vertical() const { return direction() == TopToBottom || direction() == BottomToTop; }

void AligningBoxLayout::set_cross_alignment(Qt::Alignment alignment) {
  // An unchanged setting returns early, so the layout is not invalidated for nothing.
  if (alignment == cross_) return;
  cross_ = alignment;
  invalidate();
}

void AligningBoxLayout::set_wrapping(std::optional<int> line_spacing) {
  if (line_spacing == line_spacing_) return;
  line_spacing_ = line_spacing;
  invalidate();
}

std::vector<QLayoutItem*> AligningBoxLayout::shown_items() const {
  std::vector<QLayoutItem*> items;
  for (int i = 0; i < count(); ++i)
    if (shown(itemAt(i))) items.push_back(itemAt(i));
  return items;
}

bool AligningBoxLayout::wraps_at(int width) const {
  // A row wraps only when its preferred width, with gaps at full spacing, exceeds the width; a
  // column or a row without line spacing never wraps.
  return line_spacing_ && !vertical() && QBoxLayout::sizeHint().width() > width;
}

int AligningBoxLayout::wrapped_height(int width) const {
  const QMargins m = contentsMargins();
  // The room's height is zero because only the height the lines take is wanted; the margins come
  // off across and are added back down.
  const QRect room(0, 0, width - m.left() - m.right(), 0);
  return wrap_items(shown_items(), room, spacing(), *line_spacing_).height + m.top() + m.bottom();
}

int AligningBoxLayout::gaps() const {
  int widgets = 0;
  for (int i = 0; i < count(); ++i)
    if (shown(itemAt(i))) ++widgets;
  // With no visible widget or just one there are no gaps, never a negative count.
  return std::max(widgets - 1, 0);
}

int AligningBoxLayout::closing(int width) const {
  // Each gap can give its spacing less narrowest_gap: with spacing 10 each gives 6, so three gaps
  // give 18, and a row 11 pixels short of its hint closes by 11; a spacing of 4 or less gives
  // nothing.
  const int give = spacing() - std::min(spacing(), narrowest_gap);
  if (vertical() || line_spacing_ || give <= 0) return 0;
  const int closable = gaps() * give;
  if (closable == 0) return 0;
  return std::clamp(QBoxLayout::sizeHint().width() - width, 0, closable);
}

void AligningBoxLayout::setGeometry(const QRect& rect) {
  if (wraps_at(rect.width())) {
    // Only the base QLayout records the rectangle, bypassing QBoxLayout's placing; each item is
    // then set from the computed lines.
    QLayout::setGeometry(rect);
    const auto items = shown_items();
    const auto lines = wrap_items(items, rect.marginsRemoved(contentsMargins()), spacing(), *line_spacing_);
    for (std::size_t i = 0; i < items.size(); ++i) items[i]->setGeometry(lines.geometries[i]);
    wrapped_ = true;
    return;
  }
  const int by = closing(rect.width());
  // QBoxLayout skips placing its children when its rectangle is unchanged,
  // which would leave them where the last closing or wrapping moved them.
  if (by > 0 || closed_ > 0 || wrapped_) QLayout::setGeometry(QRect());
  closed_ = by;
  wrapped_ = false;
  if (by > 0) {
    // Laid out with all the room it would need, then the gaps close.
    QBoxLayout::setGeometry(rect.adjusted(0, 0, by, 0));
    close_gaps(by);
    return;
  }
  if (vertical()) {
    QBoxLayout::setGeometry(with_margins_given(rect));
    align_across(rect);
    return;
  }
  QBoxLayout::setGeometry(rect);
}

// A column shorter than its children need lets them reach into its bottom
// margin, and then into its top one, rather than have Qt squeeze them until
// they overlap: it lays them out in a rectangle that much taller.
QRect AligningBoxLayout::with_margins_given(const QRect& rect) const {
  const int needed = QBoxLayout::hasHeightForWidth() ? QBoxLayout::minimumHeightForWidth(rect.width())
                                                     : QBoxLayout::minimumSize().height();
  const QMargins m = contentsMargins();
  // With 120 needed, a height of 100 and margins 8 top and 12 bottom, short_by is 20: all 12 come
  // from the bottom and 8 from the top.
  const int short_by = std::max(needed - rect.height(), 0);
  const int from_bottom = std::min(short_by, m.bottom());
  const int from_top = std::min(short_by - from_bottom, m.top());
  return rect.adjusted(0, -from_top, 0, from_bottom);
}

void AligningBoxLayout::close_gaps(int by) {
  const int n = gaps();
  int k = 0;
  for (int i = 0; i < count(); ++i) {
    QLayoutItem* item = itemAt(i);
    if (!shown(item)) continue;
    QWidget* w = item->widget();
    // by is positive only when closing found gaps, so n is never zero here. Shifts grow with the
    // child's place: by 10 over three gaps moves the children 0, 3, 6 and 10, taking back the
    // extra width the row was laid out with; a right-to-left row shifts them rightward.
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
    // A child squeezed below its minimum is placed at its minimum, which may be wider than the
    // room; centring then starts it left of the room by half the excess, reaching evenly into both
    // margins.
    const int width = std::max(w->width(), item->minimumSize().width());
    const Qt::Alignment own = item->alignment() & Qt::AlignHorizontal_Mask;
    // Qt has placed a child that fills, and an aligned child that fits.
    if (width == room.width() || (own && width < room.width())) continue;
    // The child's own horizontal alignment wins; the column's cross alignment applies only without
    // it, and with neither the child stays at the left.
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
    // A column asks for its children's minimum without its side margins, or for the margins alone
    // where they are wider: a minimum of 100 with margins of 10 and 10 gives 80.
    s.setWidth(std::max(s.width() - sides, sides));
  } else if (line_spacing_) {
    // As narrow as the widest child: the others go on to further lines.
    const QMargins m = contentsMargins();
    int widest = 0;
    for (const QLayoutItem* item : shown_items()) widest = std::max(widest, item->minimumSize().width());
    s.setWidth(widest + m.left() + m.right());
  } else {
    // A row's minimum shrinks by all that its gaps can give, the same amount closing() allows.
    s.setWidth(s.width() - gaps() * (spacing() - std::min(spacing(), narrowest_gap)));
  }
  return s;
}

bool AligningBoxLayout::hasHeightForWidth() const {
  // A wrapping row depends on its width for its height, since narrowing adds lines.
  return (line_spacing_ && !vertical()) || QBoxLayout::hasHeightForWidth();
}

int AligningBoxLayout::heightForWidth(int width) const {
  if (wraps_at(width)) return wrapped_height(width);
  // A wrapping row that fits on one line at this width, with no children that depend on width,
  // keeps its one-line height.
  if (line_spacing_ && !QBoxLayout::hasHeightForWidth()) return QBoxLayout::sizeHint().height();
  // The height is asked at the widened width that setGeometry lays the row out at before closing
  // its gaps.
  return QBoxLayout::heightForWidth(width + closing(width));
}

int AligningBoxLayout::minimumHeightForWidth(int width) const {
  if (wraps_at(width)) return wrapped_height(width);
  if (line_spacing_ && !QBoxLayout::hasHeightForWidth()) return QBoxLayout::minimumSize().height();
  return QBoxLayout::minimumHeightForWidth(width + closing(width));
}

}  // namespace nelvi::gui::qt
