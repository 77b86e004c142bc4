#pragma once

#include <QRect>
#include <vector>

class QLayoutItem;

namespace nelvi::gui::qt {

// Where the items of a row go when they wrap: each line holds as many as
// fit the room's width at their preferred widths, `spacing` apart; the lines
// are `line_spacing` apart. An item that fills shares the room its line
// leaves; one wider than the room alone gets the room, or its minimum.
struct WrappedLines {
  std::vector<QRect> geometries;  // one for each item, in order
  int height = 0;                 // of all the lines, from the room's top
};

WrappedLines wrap_items(const std::vector<QLayoutItem*>& items, const QRect& room, int spacing,
                        int line_spacing);

}  // namespace nelvi::gui::qt
