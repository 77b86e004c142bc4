#pragma once

class QWidget;

namespace nelvi::gui::qt {

struct LiveNode;

// Tab order is the tree's order, which is the screen's: a column's children
// top to bottom, a row's left to right, a keyed column's rows in list order.
// Qt's own focus chain follows the order in which widgets were created, so a
// rebuilt or moved row would come last. Rows of a keyed column that have no
// widgets yet are realized on the way, and the one reached is scrolled into
// view.

// The first widget in `live`'s subtree that takes the focus by Tab (the
// last, going backwards); null when there is none.
QWidget* first_tab_stop(LiveNode& live, bool forward);

// The widget that Tab (or Shift+Tab) moves the focus to from `from`, going
// round from the end to the start; null when `from` is not in the tree
// or nothing takes the focus.
QWidget* next_tab_stop(LiveNode& root, const QWidget& from, bool forward);

}  // namespace nelvi::gui::qt
