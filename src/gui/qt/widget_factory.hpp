#pragma once

#include <cstddef>
#include <memory>

#include "gui/node.hpp"
#include "gui/qt/live_node.hpp"
#include "gui/qt/render_context.hpp"

namespace nelvi::gui::qt {

// Builds live Qt widgets from nodes and carries property changes over.
// Widgets report user actions only (textEdited, clicked, a picker's choice);
// a value set here never comes back as a message.
class WidgetFactory {
 public:
  explicit WidgetFactory(RenderContext& context) : context_(context) {}

  // The widgets of `node` and its subtree (a keyed column realizes its rows
  // itself, lazily).
  std::unique_ptr<LiveNode> build(const Node& node);
  // Same kind of widget, new properties; the children are left alone.
  void update(LiveNode& live, const Node& node);
  // Points the realized subtree at `node` (equal to what it shows, handlers
  // aside) and puts back state a user action changed that the state did not
  // take up, such as a click on a check box the update ignored.
  void rebind(LiveNode& live, const Node& node);
  // Re-evaluates the theme's colour and style functions in the subtree.
  void recolor(LiveNode& live);

  void place(LiveNode& parent, std::size_t index, LiveNode& child);
  void unplace(LiveNode& parent, LiveNode& child);
  // Stretch and alignment of a child, from its parent's properties and the
  // child's own lengths.
  void refresh_placement(LiveNode& parent, LiveNode& child);

  const RenderContext& context() const { return context_; }

 private:
  RenderContext& context_;
};

}  // namespace nelvi::gui::qt
