#include "gui/diff.hpp"

#include <unordered_map>

namespace nelvi::gui {
namespace {

class Differ {
 public:
  Differ(std::vector<Change>& out, const RowFilter& shown_row) : out_(out), shown_row_(shown_row) {}

  // The steps carry the new tree's nodes as they stand, lazy ones unbuilt.
  void node(const Node& before_node, const Node& after_node, Path& path) {
    const Node& before = resolved(before_node);
    const Node& after = resolved(after_node);
    if (before.widget.index() != after.widget.index()) {
      out_.push_back(change::Replace{path, &after_node});
      return;
    }
    if (!(before.widget == after.widget) || !(before_node.key == after_node.key))
      out_.push_back(change::Update{path, &after_node});
    // No comparison of the children as a whole first: each child compares
    // itself below, and a second walk of a large list is what a frame can't
    // afford.
    if (std::holds_alternative<KeyedColumn>(after.widget))
      keyed_children(before.children, after.children, path);
    else
      plain_children(before.children, after.children, path);
  }

 private:
  void child(const Node& before, const Node& after, Path& path, std::size_t index, bool keyed_row = false) {
    const Lazy* before_lazy = lazy_of(before);
    const Lazy* after_lazy = lazy_of(after);
    if (before_lazy && after_lazy && before.key == after.key) {
      if (before_lazy == after_lazy || before_lazy->same_inputs(*after_lazy)) {
        after_lazy->adopt(*before_lazy);
        return;
      }
      // A row without widgets is built from its new node when it is shown.
      if (keyed_row && shown_row_ && !shown_row_(before)) return;
    }
    if (before == after) return;
    path.push_back(static_cast<std::uint32_t>(index));
    node(before, after, path);
    path.pop_back();
  }

  void plain_children(const std::vector<Node>& before, const std::vector<Node>& after, Path& path) {
    const std::size_t common = std::min(before.size(), after.size());
    for (std::size_t i = 0; i < common; ++i) child(before[i], after[i], path, i);
    for (std::size_t i = before.size(); i > after.size(); --i)
      out_.push_back(change::Remove{path, static_cast<std::uint32_t>(i - 1)});
    for (std::size_t i = before.size(); i < after.size(); ++i)
      out_.push_back(change::Insert{path, static_cast<std::uint32_t>(i), &after[i]});
  }

  static bool same_keys(const std::vector<Node>& before, const std::vector<Node>& after) {
    if (before.size() != after.size()) return false;
    for (std::size_t i = 0; i < before.size(); ++i)
      if (!(before[i].key == after[i].key)) return false;
    return true;
  }

  // Removes the children whose key is gone (or repeated), then walks the new
  // order: a kept child moves into place, a new key is inserted.
  void keyed_children(const std::vector<Node>& before, const std::vector<Node>& after, Path& path) {
    if (same_keys(before, after)) {
      for (std::size_t i = 0; i < after.size(); ++i) child(before[i], after[i], path, i, true);
      return;
    }
    std::unordered_map<Key, std::size_t, KeyHash> wanted;
    wanted.reserve(after.size());
    for (std::size_t i = 0; i < after.size(); ++i) wanted.emplace(after[i].key, i);

    std::unordered_map<Key, std::size_t, KeyHash> kept_index;
    std::vector<bool> kept(before.size(), false);
    for (std::size_t i = 0; i < before.size(); ++i)
      if (wanted.contains(before[i].key) && kept_index.emplace(before[i].key, i).second) kept[i] = true;
    std::vector<std::size_t> live;  // old indices, in their current order
    for (std::size_t i = before.size(); i > 0; --i)
      if (!kept[i - 1]) out_.push_back(change::Remove{path, static_cast<std::uint32_t>(i - 1)});
    for (std::size_t i = 0; i < before.size(); ++i)
      if (kept[i]) live.push_back(i);

    for (std::size_t i = 0; i < after.size(); ++i) {
      auto found = kept_index.find(after[i].key);
      if (found == kept_index.end()) {
        out_.push_back(change::Insert{path, static_cast<std::uint32_t>(i), &after[i]});
        live.insert(live.begin() + static_cast<std::ptrdiff_t>(i), before.size());  // a new child
        continue;
      }
      const std::size_t old = found->second;
      kept_index.erase(found);  // a repeated new key gets a fresh child
      std::size_t at = i;
      while (live[at] != old) ++at;
      if (at != i) {
        out_.push_back(change::Move{path, static_cast<std::uint32_t>(at), static_cast<std::uint32_t>(i)});
        live.erase(live.begin() + static_cast<std::ptrdiff_t>(at));
        live.insert(live.begin() + static_cast<std::ptrdiff_t>(i), old);
      }
      child(before[old], after[i], path, i, true);
    }
  }

  std::vector<Change>& out_;
  const RowFilter& shown_row_;
};

}  // namespace

std::vector<Change> diff(const Node& before, const Node& after, const RowFilter& shown_row) {
  std::vector<Change> out;
  Path path;
  Differ(out, shown_row).node(before, after, path);
  return out;
}

}  // namespace nelvi::gui
