#pragma once

#include <cstdint>
#include <functional>
#include <variant>
#include <vector>

#include "gui/node.hpp"

namespace nelvi::gui {

// Child indices from the root down to a node.
using Path = std::vector<std::uint32_t>;

// One step that turns the live form of the old tree into the new one. The
// steps are carried out in order; a path names the node as it stands after
// the steps before it. Node pointers point into the new tree.
namespace change {
// A different kind of widget: build `node`'s subtree in place of the old one.
struct Replace {
  Path path;
  const Node* node;
};
// Same kind, other properties (or key); the children are handled apart.
struct Update {
  Path path;
  const Node* node;
};
// Build `node`'s subtree as child `index` of the node at `parent`.
struct Insert {
  Path parent;
  std::uint32_t index;
  const Node* node;
};
struct Remove {
  Path parent;
  std::uint32_t index;
};
// Keyed children only: the child at `from` goes to `to`, keeping its widgets.
struct Move {
  Path parent;
  std::uint32_t from, to;
};
}  // namespace change

using Change = std::variant<change::Replace, change::Update, change::Insert, change::Remove, change::Move>;

// Whether a child of a keyed column in the old tree has live widgets.
using RowFilter = std::function<bool(const Node& row)>;

// The steps from `before` to `after`. Equal subtrees give none; the children
// of a keyed column are matched by key, so a reordering gives moves.
// Handlers are not compared: the backend rebinds them on every render.
// Lazy nodes with equal inputs are equal unbuilt, and the new one takes the
// old one's subtree. Given `shown_row`, a lazy keyed row for which it says
// false gives no steps of its own, however its inputs changed: a backend
// that realizes rows on demand builds it from the new node when it shows it.
std::vector<Change> diff(const Node& before, const Node& after, const RowFilter& shown_row = {});

}  // namespace nelvi::gui
