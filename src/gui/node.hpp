#pragma once

#include <any>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "gui/widgets.hpp"

namespace nelvi::gui {

// Identity of a keyed child: 128 bits, enough for a UUID.
struct Key {
  std::uint64_t high = 0, low = 0;
  friend constexpr bool operator==(const Key&, const Key&) = default;
};

struct KeyHash {
  std::size_t operator()(const Key& k) const noexcept {
    return std::hash<std::uint64_t>{}(k.high * 0x9e3779b97f4a7c15ull ^ k.low);
  }
};

class Lazy;

// The widget of a lazy node, which stands for a subtree built on demand. It
// shares the place of the other widgets, so lazy nodes cost the tree's
// plain nodes nothing; a resolved tree holds none.
struct Deferred {
  std::shared_ptr<const Lazy> lazy;
  friend bool operator==(const Deferred& a, const Deferred& b) { return a.lazy == b.lazy; }
};

using Widget = std::variant<Container, Column, Row, KeyedColumn, Text, TextInput, Button, Checkbox, Toggler,
                            Radio, ComboBox, Scrollable, Space, Image, Deferred>;

// What a widget does on user events. The message type is erased here; the
// typed Element above it guarantees what each std::any holds.
struct Handlers {
  std::function<std::any(std::string)> on_text;    // text inputs: the whole new content
  std::function<std::any(bool)> on_toggle;         // check boxes, togglers: the new state
  std::function<std::any(std::size_t)> on_select;  // pickers: the index of the option
  std::optional<std::any> on_press;                // buttons, radios, Enter in a text input: a ready message

  bool empty() const { return !on_text && !on_toggle && !on_select && !on_press; }
};

// A node's handlers, kept apart on the heap: most widgets (texts, rows,
// columns) have none, and a node without them stays small and cheap to move.
// Copies are deep; a missing set reads as an empty one.
class HandlerSlot {
 public:
  HandlerSlot() = default;
  HandlerSlot(Handlers handlers)  // NOLINT: implicit on purpose
      : handlers_(handlers.empty() ? nullptr : std::make_unique<Handlers>(std::move(handlers))) {}
  HandlerSlot(const HandlerSlot& other) : handlers_(copy(other)) {}
  HandlerSlot& operator=(const HandlerSlot& other) {
    if (this != &other) handlers_ = copy(other);
    return *this;
  }
  HandlerSlot(HandlerSlot&&) noexcept = default;
  HandlerSlot& operator=(HandlerSlot&&) noexcept = default;

  const Handlers* operator->() const { return handlers_ ? handlers_.get() : &none(); }
  const Handlers& operator*() const { return *operator->(); }
  bool empty() const { return !handlers_ || handlers_->empty(); }
  // The set to change, made when there was none.
  Handlers& edit() {
    if (!handlers_) handlers_ = std::make_unique<Handlers>();
    return *handlers_;
  }

 private:
  static std::unique_ptr<Handlers> copy(const HandlerSlot& other) {
    return other.handlers_ ? std::make_unique<Handlers>(*other.handlers_) : nullptr;
  }
  static const Handlers& none() {
    static const Handlers empty;
    return empty;
  }

  std::unique_ptr<Handlers> handlers_;
};

struct Node;

// A subtree made on demand from a few inputs, as a task row from its task.
// Two lazy nodes made by the same builder from equal inputs stand for equal
// subtrees, so a render that changed neither needs to build nor compare it;
// the subtree is built on first use and handed on to the next equal node.
class Lazy {
 public:
  virtual ~Lazy() = default;
  virtual bool same_inputs(const Lazy& other) const = 0;

  // The subtree, built on the first call.
  const Node& node() const;
  bool built() const { return built_ != nullptr; }
  // The built subtree, kept alive for as long as the caller holds it.
  std::shared_ptr<const Node> shared_node() const;
  // Shares the subtree that either of the two built; the caller knows their
  // inputs are equal.
  void adopt(const Lazy& other) const {
    if (!built_)
      built_ = other.built_;
    else if (!other.built_)
      other.built_ = built_;
  }

 protected:
  virtual Node build() const = 0;

 private:
  mutable std::shared_ptr<const Node> built_;
};

// One widget of the tree with its children. Containers, buttons and
// scrollables have one child; columns and rows any number. A lazy node holds
// only its key and a `Deferred` widget; what it stands for is
// `resolved(node)`.
struct Node {
  Widget widget;
  std::vector<Node> children;
  Key key;  // used for the children of a keyed column
  HandlerSlot handlers;

  // Equal properties, keys and children; handlers are not compared (they are
  // rebound on every render, whatever they are).
  friend bool operator==(const Node& a, const Node& b);
};

// What a lazy node builds its subtree with; null for any other node.
inline const Lazy* lazy_of(const Node& node) {
  const auto* deferred = std::get_if<Deferred>(&node.widget);
  return deferred ? deferred->lazy.get() : nullptr;
}

// The node that `node` stands for: itself, or a lazy node's built subtree.
inline const Node& resolved(const Node& node) {
  const Lazy* lazy = lazy_of(node);
  return lazy ? lazy->node() : node;
}

// Lazy nodes with equal inputs are equal without being built; the one not
// built takes the other's subtree, so the next render need not build it.
inline bool operator==(const Node& a, const Node& b) {
  if (!(a.key == b.key)) return false;
  const Lazy* x_lazy = lazy_of(a);
  const Lazy* y_lazy = lazy_of(b);
  if (x_lazy && y_lazy && (x_lazy == y_lazy || x_lazy->same_inputs(*y_lazy))) {
    x_lazy->adopt(*y_lazy);
    return true;
  }
  const Node& x = resolved(a);
  const Node& y = resolved(b);
  return x.widget == y.widget && x.children == y.children;
}

inline const Node& Lazy::node() const {
  if (!built_) {
    Node made = build();
    built_ = std::make_shared<const Node>(lazy_of(made) ? resolved(made) : std::move(made));
  }
  return *built_;
}

inline std::shared_ptr<const Node> Lazy::shared_node() const {
  node();
  return built_;
}

}  // namespace nelvi::gui
