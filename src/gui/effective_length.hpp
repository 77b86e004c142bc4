#pragma once

#include "gui/node.hpp"

namespace nelvi::gui {

// The length a widget takes along one axis. A container, column, row,
// button or scrollable that asks for no size of its own fills the axis when
// one of its children does, so a filling child is not boxed in by a parent
// that merely wraps it.
Length effective_width(const Node& node);
Length effective_height(const Node& node);

}  // namespace nelvi::gui
