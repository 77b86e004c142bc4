#pragma once

#include <memory>
#include <vector>

#include "gui/diff.hpp"

namespace nelvi::gui::stub {

// A stand-in for live widgets: what a backend would hold, with a serial
// number per widget built so that tests can tell kept widgets from new ones.
struct Widget {
  gui::Widget props;
  Key key;
  int serial = 0;
  std::vector<std::unique_ptr<Widget>> children;
};

class Tree {
 public:
  explicit Tree(const Node& root) : root_(build(root)) {}

  void apply(const std::vector<Change>& changes) {
    for (const auto& c : changes) std::visit([this](const auto& step) { apply(step); }, c);
  }

  const Widget& root() const { return *root_; }
  int built() const { return next_serial_; }

  // The tree the stub shows, as a node tree (without handlers).
  static Node shown(const Widget& w) {
    Node n{w.props, {}, w.key, {}};
    for (const auto& c : w.children) n.children.push_back(shown(*c));
    return n;
  }

 private:
  std::unique_ptr<Widget> build(const Node& given) {
    const Node& node = resolved(given);
    auto w = std::make_unique<Widget>(Widget{node.widget, node.key, ++next_serial_, {}});
    for (const auto& c : node.children) w->children.push_back(build(c));
    return w;
  }

  std::unique_ptr<Widget>& at(const Path& path) {
    std::unique_ptr<Widget>* w = &root_;
    for (auto i : path) w = &(*w)->children.at(i);
    return *w;
  }

  void apply(const change::Replace& c) { at(c.path) = build(*c.node); }
  void apply(const change::Update& c) {
    at(c.path)->props = resolved(*c.node).widget;
    at(c.path)->key = c.node->key;
  }
  void apply(const change::Insert& c) {
    auto& kids = at(c.parent)->children;
    kids.insert(kids.begin() + c.index, build(*c.node));
  }
  void apply(const change::Remove& c) {
    auto& kids = at(c.parent)->children;
    kids.erase(kids.begin() + c.index);
  }
  void apply(const change::Move& c) {
    auto& kids = at(c.parent)->children;
    auto moved = std::move(kids.at(c.from));
    kids.erase(kids.begin() + c.from);
    kids.insert(kids.begin() + c.to, std::move(moved));
  }

  int next_serial_ = 0;
  std::unique_ptr<Widget> root_;
};

}  // namespace nelvi::gui::stub
