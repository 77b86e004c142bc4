#pragma once

#include <memory>
#include <vector>

#include "gui/node.hpp"

class QBoxLayout;
class QScrollArea;
class QWidget;

namespace nelvi::gui::qt {

class KeyedList;

// The node a live widget currently stands for. Signal handlers hold it
// shared and read the handlers through it, so a render rebinds them by
// moving one pointer; a removed widget's binding is cleared and its late
// signals go nowhere.
struct Binding {
  const Node* node = nullptr;
};

// A realized node: its outermost widget and where its children go.
struct LiveNode {
  std::shared_ptr<Binding> binding = std::make_shared<Binding>();
  QWidget* widget = nullptr;
  QBoxLayout* box = nullptr;      // containers, columns, rows and buttons
  QScrollArea* scroll = nullptr;  // scrollables
  KeyedList* list = nullptr;      // keyed columns keep their rows themselves
  std::vector<std::unique_ptr<LiveNode>> children;

  const Node& node() const { return *binding->node; }
};

// Clears the bindings of the whole subtree and schedules its widgets for
// deletion (later, so that a widget can be dropped from inside its own
// signal).
void dispose(std::unique_ptr<LiveNode> live);
void unbind(LiveNode& live);

}  // namespace nelvi::gui::qt
