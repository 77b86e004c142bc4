#include "gui/diff.hpp"

#include <unordered_map>

namespace nelvi::gui {
namespace {

class Differ {
 public:
  explicit Differ(std::vector<Change>& out) : out_(out) {}

  void node(const Node& before, const Node& after, Path& path) {
    if (before.widget.index() != after.widget.index()) {
      out_.push_back(change::Replace{path, &after});
      return;
    }
    if (!(before.widget == after.widget) || !(before.key == after.key))
      out_.push_back(change::Update{path, &after});
    // No comparison of the children as a whole first: each child compares
    // itself below, and a second walk of a large list is what a frame can't
    // afford.
    if (std::holds_alternative<KeyedColumn>(after.widget))
      keyed_children(before.children, after.children, path);
    else
      plain_children(before.children, after.children, path);
  }

 private:
  void child(const Node& before, const Node& after, Path& path, std::size_t index) {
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
      for (std::size_t i = 0; i < after.size(); ++i) child(before[i], after[i], path, i);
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
      child(before[old], after[i], path, i);
    }
  }

  std::vector<Change>& out_;
};

}  // namespace

std::vector<Change> diff(const Node& before, const Node& after) {
  std::vector<Change> out;
  Path path;
  Differ(out).node(before, after, path);
  return out;
}

}  // namespace nelvi::gui
