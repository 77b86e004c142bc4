/*
 * Works out the length a node takes along one axis, resolving a lazy node first. Each widget kind
 * reports its own width and height and whether it wraps children; a wrapper left at shrink becomes
 * fill when any child, checked recursively, fills.
 */
#include "gui/effective_length.hpp"

namespace nelvi::gui {
namespace {

struct Own {
  bool wrapper = false;  // encloses its children's fill
  Length width, height;
};

Own own_lengths(const Widget& widget) {
  return std::visit(
      [](const auto& w) -> Own {
        using W = std::decay_t<decltype(w)>;
        if constexpr (std::is_same_v<W, Container> || std::is_same_v<W, Column> || std::is_same_v<W, Row> ||
                      std::is_same_v<W, KeyedColumn> || std::is_same_v<W, Button> ||
                      std::is_same_v<W, Scrollable>) {
          return {true, w.width, w.height};
        } else if constexpr (std::is_same_v<W, Text> || std::is_same_v<W, Space> ||
                             std::is_same_v<W, Image>) {
          return {false, w.width, w.height};
        } else if constexpr (std::is_same_v<W, TextInput> || std::is_same_v<W, Toggler> ||
                             std::is_same_v<W, Checkbox> || std::is_same_v<W, ComboBox>) {
          // Inputs, togglers, check boxes and pickers keep their own width but always shrink
          // vertically.
          return {false, w.width, shrink};
        } else {
          // Remaining kinds, such as radios, shrink on both axes.
          return {false, shrink, shrink};
        }
      },
      widget);
}

template <class Axis>
Length effective(const Node& given, Axis axis) {
  const Node& node = resolved(given);
  const Own own = own_lengths(node.widget);
  const Length length = axis(own);
  // Only a wrapper left at shrink consults its children.
  if (!own.wrapper || length.kind != Length::Kind::Shrink) return length;
  for (const auto& child : node.children)
    if (effective(child, axis).kind == Length::Kind::Fill) return fill;
  return length;
}

}  // namespace

Length effective_width(const Node& node) {
  return effective(node, [](const Own& o) { return o.width; });
}

Length effective_height(const Node& node) {
  return effective(node, [](const Own& o) { return o.height; });
}

}  // namespace nelvi::gui
