#include "gui/qt/tab_order.hpp"

#include <QWidget>
#include <cstddef>
#include <vector>

#include "gui/qt/keyed_list.hpp"
#include "gui/qt/live_node.hpp"

namespace nelvi::gui::qt {
namespace {

// As Qt's own Tab handling decides it.
bool takes_tab_focus(const QWidget& w) {
  return (w.focusPolicy() & Qt::TabFocus) == Qt::TabFocus && w.isEnabled() && w.isVisibleTo(w.window());
}

std::size_t child_count(const LiveNode& live) { return live.list ? live.list->size() : live.children.size(); }

LiveNode* live_child(const LiveNode& live, std::size_t i) {
  return live.list ? live.list->live_at(i) : live.children[i].get();
}

QWidget* edge_of(LiveNode& live, bool forward);

// The first tab stop in the children from index `from` on, towards the end
// (or the start, going backwards). A keyed row without widgets is realized
// to look inside; the row that holds the stop is scrolled into view.
QWidget* among_children(LiveNode& live, std::ptrdiff_t from, bool forward) {
  const auto count = static_cast<std::ptrdiff_t>(child_count(live));
  for (std::ptrdiff_t i = from; i >= 0 && i < count; i += forward ? 1 : -1) {
    const auto index = static_cast<std::size_t>(i);
    LiveNode* child = live.list ? live.list->realized(index) : live.children[index].get();
    QWidget* found = child ? edge_of(*child, forward) : nullptr;
    if (!found) continue;
    if (live.list) live.list->reveal(index);
    return found;
  }
  return nullptr;
}

// A widget comes before its children.
QWidget* edge_of(LiveNode& live, bool forward) {
  QWidget& w = *live.widget;
  if (w.isHidden()) return nullptr;
  if (forward && takes_tab_focus(w)) return &w;
  const auto last = static_cast<std::ptrdiff_t>(child_count(live)) - 1;
  if (QWidget* found = among_children(live, forward ? 0 : last, forward)) return found;
  return !forward && takes_tab_focus(w) ? &w : nullptr;
}

// One step down a path through the tree: the parent and the child taken.
struct Step {
  LiveNode* parent;
  std::size_t index;
};

// The deepest live node whose widget is or holds `w`, with the steps from
// `live` down to it; null when `w` is not under `live`.
LiveNode* holder_of(LiveNode& live, const QWidget& w, std::vector<Step>& path) {
  if (live.widget != &w && !live.widget->isAncestorOf(&w)) return nullptr;
  if (live.widget == &w) return &live;
  for (std::size_t i = 0; i < child_count(live); ++i) {
    LiveNode* child = live_child(live, i);
    if (!child) continue;
    path.push_back({&live, i});
    if (LiveNode* found = holder_of(*child, w, path)) return found;
    path.pop_back();
  }
  return &live;  // one of the widget's own inner widgets
}

}  // namespace

QWidget* first_tab_stop(LiveNode& live, bool forward) { return edge_of(live, forward); }

QWidget* next_tab_stop(LiveNode& root, const QWidget& from, bool forward) {
  std::vector<Step> path;
  LiveNode* at = holder_of(root, from, path);
  if (!at) return nullptr;
  if (forward) {
    if (QWidget* found = among_children(*at, 0, true)) return found;
  } else if (at->widget != &from && takes_tab_focus(*at->widget)) {
    return at->widget;
  }
  for (auto step = path.rbegin(); step != path.rend(); ++step) {
    const auto index = static_cast<std::ptrdiff_t>(step->index);
    if (QWidget* found = among_children(*step->parent, forward ? index + 1 : index - 1, forward))
      return found;
    if (!forward && takes_tab_focus(*step->parent->widget)) return step->parent->widget;
  }
  return first_tab_stop(root, forward);  // round from the end to the start
}

}  // namespace nelvi::gui::qt
