#pragma once

#include <memory>
#include <string>

#include "gui/diff.hpp"
#include "gui/node.hpp"
#include "gui/qt/live_node.hpp"
#include "gui/qt/render_context.hpp"
#include "gui/qt/widget_factory.hpp"

class QVBoxLayout;
class QWidget;

namespace nelvi::gui::qt {

// Keeps live Qt widgets in step with the latest widget tree: each render
// diffs the new tree against the last one and changes only what differs,
// so focus, cursor, selection and scroll positions survive, and lays the
// result out before it is painted. Tab moves the focus in the tree's order.
class Applier {
 public:
  // `host` receives the root widget, in a frame of the applier's own;
  // messages from user actions go to `send`.
  Applier(QWidget& host, RenderContext context);
  ~Applier();
  Applier(const Applier&) = delete;
  Applier& operator=(const Applier&) = delete;

  void render(Node tree);
  void set_theme(const Theme& theme);

  // Gives the keyboard focus to the text input `id`, realizing and scrolling
  // to its row first; without such an input, the focus is cleared.
  bool focus(const std::string& id);
  bool select_all(const std::string& id);

  const Node& tree() const { return tree_; }
  QWidget* root_widget() const;
  const RenderContext& context() const { return context_; }

 private:
  LiveNode* at(const Path& path);
  void apply(const change::Replace& c);
  void apply(const change::Update& c);
  void apply(const change::Insert& c);
  void apply(const change::Remove& c);
  void apply(const change::Move& c);
  void set_root(std::unique_ptr<LiveNode> root);
  QWidget* find_input(const std::string& id);

  QWidget& host_;
  QWidget* frame_;  // between the host and the root: steers Tab
  QVBoxLayout* frame_layout_;
  RenderContext context_;
  WidgetFactory factory_;
  Node tree_;
  std::unique_ptr<LiveNode> root_;
};

}  // namespace nelvi::gui::qt
