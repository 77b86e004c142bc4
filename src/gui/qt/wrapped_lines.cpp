/*
 * Places the items of a wrapping row. Each item's preferred width is measured, and the items are
 * broken greedily into lines that fit the room. On each line the room left over goes to the items
 * that fill. The line is as tall as its tallest item; an item with a vertical alignment keeps its
 * own height within that line, while the others are stretched to the full line height.
 */
#include "gui/qt/wrapped_lines.hpp"

#include <QLayoutItem>
#include <algorithm>

namespace nelvi::gui::qt {
namespace {

int preferred_width(const QLayoutItem& item) {
  return std::clamp(item.sizeHint().width(), item.minimumSize().width(), item.maximumSize().width());
}

int height_at(const QLayoutItem& item, int width) {
  const int h = item.hasHeightForWidth() ? item.heightForWidth(width) : item.sizeHint().height();
  return std::clamp(h, item.minimumSize().height(), item.maximumSize().height());
}

bool fills(const QLayoutItem& item) { return item.expandingDirections() & Qt::Horizontal; }

struct Line {
  std::size_t first = 0, end = 0;  // items [first, end)
};

// An item that would overflow starts a new line, but only once the current line holds at least one
// item, so an item wider than the room sits alone. Example: widths 40, 50 and 30 in 100 with
// spacing 10 give [0,2), since 40+10+50 is not over 100, then [2,3).
std::vector<Line> break_lines(const std::vector<int>& widths, int room, int spacing) {
  std::vector<Line> lines;
  int x = 0;
  for (std::size_t i = 0; i < widths.size(); ++i) {
    if (lines.empty() || (i > lines.back().first && x + spacing + widths[i] > room)) {
      lines.push_back({i, i});
      x = -spacing;
    }
    x += spacing + widths[i];
    lines.back().end = i + 1;
  }
  return lines;
}

// The widths of one line's items: the room left over goes to those that fill.
void share_room(const std::vector<QLayoutItem*>& items, const Line& line, int room, int spacing,
                std::vector<int>& widths) {
  int used = spacing * static_cast<int>(line.end - line.first - 1);
  int filling = 0;
  for (std::size_t i = line.first; i < line.end; ++i) {
    used += widths[i];
    filling += fills(*items[i]);
  }
  // A lone item takes the whole room if it fills or is too wide for it, but never less than its
  // minimum width.
  if (line.end - line.first == 1) {
    QLayoutItem& only = *items[line.first];
    if (widths[line.first] > room || fills(only))
      widths[line.first] = std::max(room, only.minimumSize().width());
    return;
  }
  if (filling == 0 || used >= room) return;
  int left = room - used;
  for (std::size_t i = line.first; i < line.end && filling > 0; ++i) {
    if (!fills(*items[i])) continue;
    // The divisor falls as the shares are handed out, so no pixel is lost: 10 shared among 3 fills
    // gives 3, then 3, then 4.
    const int share = left / filling--;
    widths[i] += share;
    left -= share;
  }
}

}  // namespace

WrappedLines wrap_items(const std::vector<QLayoutItem*>& items, const QRect& room, int spacing,
                        int line_spacing) {
  std::vector<int> widths;
  widths.reserve(items.size());
  for (const QLayoutItem* item : items) widths.push_back(preferred_width(*item));
  WrappedLines out;
  out.geometries.resize(items.size());
  int y = room.top();
  for (const Line& line : break_lines(widths, room.width(), spacing)) {
    share_room(items, line, room.width(), spacing, widths);
    int line_height = 0;
    for (std::size_t i = line.first; i < line.end; ++i)
      line_height = std::max(line_height, height_at(*items[i], widths[i]));
    int x = room.left();
    for (std::size_t i = line.first; i < line.end; ++i) {
      const Qt::Alignment align = items[i]->alignment() & Qt::AlignVertical_Mask;
      const int h = align ? std::min(height_at(*items[i], widths[i]), line_height) : line_height;
      int top = y;
      if (align & Qt::AlignVCenter) top += (line_height - h) / 2;
      if (align & Qt::AlignBottom) top += line_height - h;
      out.geometries[i] = QRect(x, top, widths[i], h);
      x += widths[i] + spacing;
    }
    y += line_height + line_spacing;
  }
  // The last line's line_spacing is taken off the total height.
  out.height = items.empty() ? 0 : y - line_spacing - room.top();
  return out;
}

}  // namespace nelvi::gui::qt
