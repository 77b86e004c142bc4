#pragma once

#include <Qt>

#include "gui/node.hpp"
#include "gui/qt/live_node.hpp"
#include "gui/qt/render_context.hpp"

class QWidget;

namespace nelvi::gui::qt {

// Carries a node's properties over to its live widget of the same kind.
void apply_props(LiveNode& live, const Node& node, const RenderContext& context);
// Only what depends on the theme: text colour and container style functions.
void apply_colors(LiveNode& live, const Node& node, const RenderContext& context);

struct Placement {
  int stretch = 0;
  Qt::Alignment alignment;
};
// How a child sits in its parent's layout: a child that fills the parent's
// main direction stretches; one that does not fill across is aligned.
Placement placement(const Node& parent, const QWidget& child);

}  // namespace nelvi::gui::qt
