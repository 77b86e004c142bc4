#pragma once

#include <any>
#include <functional>
#include <initializer_list>
#include <optional>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

#include "gui/combo_state.hpp"
#include "gui/node.hpp"

namespace nelvi::gui {

// A widget tree whose events produce messages of type Msg. A plain value:
// building one touches no window.
template <class Msg>
class Element {
 public:
  explicit Element(Node node) : node_(std::move(node)) {}

  const Node& node() const& { return node_; }
  Node&& node() && { return std::move(node_); }

 private:
  Node node_;
};

// One element of a braced list of children. A braced list's elements are
// const, so the element is held mutable and moved out, not copied: a row's
// subtree is built once.
template <class Msg>
struct Child {
  Child(Element<Msg>&& e) : element(std::move(e)) {}  // NOLINT: implicit on purpose
  mutable Element<Msg> element;
};

namespace detail {

template <class Msg>
std::vector<Node> nodes(std::initializer_list<Child<Msg>> children) {
  std::vector<Node> out;
  out.reserve(children.size());
  for (const auto& child : children) out.push_back(std::move(child.element).node());
  return out;
}

template <class Msg>
Node leaf(Widget widget, Handlers handlers = {}) {
  return Node{std::move(widget), {}, {}, std::move(handlers)};
}

template <class Msg>
std::vector<Node> nodes(std::vector<Element<Msg>> children) {
  std::vector<Node> out;
  out.reserve(children.size());
  for (auto& child : children) out.push_back(std::move(child).node());
  return out;
}

template <class Msg>
const Msg& message_in(const std::any& value) {
  return *std::any_cast<Msg>(&value);
}

// Whether a callback was given: nullptr or an empty std::function mean none.
template <class F>
constexpr bool given(const F& f) {
  if constexpr (std::is_same_v<F, std::nullptr_t>) {
    return false;
  } else if constexpr (std::is_constructible_v<bool, const F&>) {
    return static_cast<bool>(f);
  } else {
    return true;
  }
}

// `f` is copied into each handler that needs it; the functions map is used
// with capture a position or so, and a copy costs less than sharing one.
template <class A, class F>
void map_handlers(Handlers& h, const F& f) {
  if (h.on_text)
    h.on_text = [g = std::move(h.on_text), f](std::string s) {
      return std::any(f(message_in<A>(g(std::move(s)))));
    };
  if (h.on_toggle)
    h.on_toggle = [g = std::move(h.on_toggle), f](bool b) { return std::any(f(message_in<A>(g(b)))); };
  if (h.on_select)
    h.on_select = [g = std::move(h.on_select), f](std::size_t i) { return std::any(f(message_in<A>(g(i)))); };
  if (h.on_press) h.on_press = std::any(f(message_in<A>(*h.on_press)));
}

template <class A, class F>
void map_tree(Node& node, const F& f) {
  if (!node.handlers.empty()) map_handlers<A>(node.handlers.edit(), f);
  for (auto& child : node.children) map_tree<A>(child, f);
}

}  // namespace detail

// Turns the messages of `element` into messages of type B with `f`.
template <class B, class A, class F>
Element<B> map(Element<A> element, F f) {
  Node node = std::move(element).node();
  detail::map_tree<A>(node, f);
  return Element<B>(std::move(node));
}

template <class Msg>
Element<Msg> text(Text props) {
  return Element<Msg>(detail::leaf<Msg>(std::move(props)));
}

template <class Msg>
Element<Msg> space(Space props = {}) {
  return Element<Msg>(detail::leaf<Msg>(props));
}

template <class Msg>
Element<Msg> image(Image props) {
  return Element<Msg>(detail::leaf<Msg>(std::move(props)));
}

// Every edit sends on_input with the whole new content; Enter sends on_submit.
// The callables are kept as they are, not in a std::function of their own:
// a capture-less lambda then fits the handler without an allocation.
template <class Msg, class OnInput = std::function<Msg(std::string)>>
Element<Msg> text_input(TextInput props, OnInput on_input, std::optional<Msg> on_submit = std::nullopt) {
  Handlers h;
  if constexpr (!std::is_same_v<OnInput, std::nullptr_t>) {
    if (detail::given(on_input))
      h.on_text = [f = std::move(on_input)](std::string s) { return std::any(Msg(f(std::move(s)))); };
  }
  if (on_submit) h.on_press = std::any(std::move(*on_submit));
  return Element<Msg>(detail::leaf<Msg>(std::move(props), std::move(h)));
}

template <class Msg>
Element<Msg> button(Button props, Element<Msg> content, std::optional<Msg> on_press) {
  Handlers h;
  if (on_press) h.on_press = std::any(std::move(*on_press));
  Node node = detail::leaf<Msg>(std::move(props), std::move(h));
  node.children.push_back(std::move(content).node());
  return Element<Msg>(std::move(node));
}

template <class Msg, class OnToggle = std::function<Msg(bool)>>
Element<Msg> checkbox(Checkbox props, OnToggle on_toggle) {
  Handlers h;
  if constexpr (!std::is_same_v<OnToggle, std::nullptr_t>) {
    if (detail::given(on_toggle))
      h.on_toggle = [f = std::move(on_toggle)](bool b) { return std::any(Msg(f(b))); };
  }
  return Element<Msg>(detail::leaf<Msg>(std::move(props), std::move(h)));
}

template <class Msg, class OnToggle = std::function<Msg(bool)>>
Element<Msg> toggler(Toggler props, OnToggle on_toggle) {
  Handlers h;
  if constexpr (!std::is_same_v<OnToggle, std::nullptr_t>) {
    if (detail::given(on_toggle))
      h.on_toggle = [f = std::move(on_toggle)](bool b) { return std::any(Msg(f(b))); };
  }
  return Element<Msg>(detail::leaf<Msg>(std::move(props), std::move(h)));
}

template <class Msg>
Element<Msg> radio(Radio props, Msg on_click) {
  Handlers h;
  h.on_press = std::any(std::move(on_click));
  return Element<Msg>(detail::leaf<Msg>(std::move(props), std::move(h)));
}

// A picker over `state`'s options, listed by `label`; choosing one sends
// on_select with that option. `props.options`, `selected` and `typed` are
// filled in from the state.
template <class Msg, class T>
Element<Msg> combo_box(const ComboState<T>& state, ComboBox props, const std::optional<T>& selected,
                       std::function<std::string(const T&)> label, std::function<Msg(T)> on_select) {
  props.options.clear();
  props.options.reserve(state.options().size());
  for (const auto& option : state.options()) props.options.push_back(label(option));
  props.selected = selected ? label(*selected) : std::string();
  props.typed = state.typed_cell();
  Handlers h;
  h.on_select = [options = state.options(), f = std::move(on_select)](std::size_t i) {
    return std::any(f(options.at(i)));
  };
  return Element<Msg>(detail::leaf<Msg>(std::move(props), std::move(h)));
}

namespace detail {

template <class Msg, class Children>
Element<Msg> parent(Widget widget, Children&& children) {
  Node node = leaf<Msg>(std::move(widget));
  node.children = nodes<Msg>(std::forward<Children>(children));
  return Element<Msg>(std::move(node));
}

template <class Msg>
Element<Msg> wrapper(Widget widget, Element<Msg> child) {
  Node node = leaf<Msg>(std::move(widget));
  node.children.push_back(std::move(child).node());
  return Element<Msg>(std::move(node));
}

}  // namespace detail

template <class Msg>
Element<Msg> container(Container props, Element<Msg> child) {
  return detail::wrapper<Msg>(props, std::move(child));
}

template <class Msg>
Element<Msg> scrollable(Scrollable props, Element<Msg> child) {
  return detail::wrapper<Msg>(props, std::move(child));
}

template <class Msg>
Element<Msg> column(Column props, std::vector<Element<Msg>> children) {
  return detail::parent<Msg>(props, std::move(children));
}

template <class Msg>
Element<Msg> column(Column props, std::initializer_list<Child<Msg>> children) {
  return detail::parent<Msg>(props, children);
}

template <class Msg>
Element<Msg> row(Row props, std::vector<Element<Msg>> children) {
  return detail::parent<Msg>(props, std::move(children));
}

template <class Msg>
Element<Msg> row(Row props, std::initializer_list<Child<Msg>> children) {
  return detail::parent<Msg>(props, children);
}

namespace detail {

template <class Msg, class Inputs>
class LazyOf final : public Lazy {
 public:
  using Build = Element<Msg> (*)(const Inputs&);
  LazyOf(Key key, Inputs inputs, Build build) : key_(key), inputs_(std::move(inputs)), build_(build) {}

  bool same_inputs(const Lazy& other) const override {
    const auto* o = dynamic_cast<const LazyOf*>(&other);
    return o && o->build_ == build_ && o->inputs_ == inputs_;
  }

 protected:
  Node build() const override {
    Node node = build_(inputs_).node();
    node.key = key_;
    return node;
  }

 private:
  Key key_;
  Inputs inputs_;
  Build build_;
};

}  // namespace detail

// The element `build(inputs)`, built only when a backend needs its widgets
// or the inputs differ from those of the node it replaces: the inputs must
// hold everything the subtree depends on, and compare equal only when they
// give the same subtree. Messages are mapped inside `build`, as `map` sees
// nothing of a lazy element.
template <class Msg, class Inputs>
Element<Msg> lazy(Key key, Inputs inputs, Element<Msg> (*build)(const Inputs&)) {
  Node node;
  node.key = key;
  node.widget = Deferred{std::make_shared<const detail::LazyOf<Msg, Inputs>>(key, std::move(inputs), build)};
  return Element<Msg>(std::move(node));
}

template <class Msg>
Element<Msg> keyed_column(KeyedColumn props, std::vector<std::pair<Key, Element<Msg>>> children) {
  Node node = detail::leaf<Msg>(props);
  node.children.reserve(children.size());
  for (auto& [key, child] : children) {
    node.children.push_back(std::move(child).node());
    node.children.back().key = key;
  }
  return Element<Msg>(std::move(node));
}

}  // namespace nelvi::gui
