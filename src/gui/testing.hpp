#pragma once

#include <any>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "gui/element.hpp"

// Helpers for tests of a view: find widgets in a tree and get the message a
// user action on them would send, without any window.
namespace nelvi::gui::testing {

// Every node, depth first, that satisfies `pred`.
std::vector<const Node*> find_all(const Node& root, const std::function<bool(const Node&)>& pred);

// The text input with this widget identifier; pickers carry none.
const Node* find_by_id(const Node& root, std::string_view id);

// The first widget showing exactly `text`: a text, a button whose content
// shows it, a check box, toggler or radio with that label, an input or picker
// with that placeholder.
const Node* find_by_text(const Node& root, std::string_view text);

// All the texts shown, depth first (text contents and labels).
std::vector<std::string> texts(const Node& root);

template <class W>
const W* props(const Node* node) {
  return node ? std::get_if<W>(&node->widget) : nullptr;
}

template <class Msg>
std::optional<Msg> press(const Node* node) {
  if (!node || !node->handlers->on_press) return std::nullopt;
  return *std::any_cast<Msg>(&*node->handlers->on_press);
}

template <class Msg>
std::optional<Msg> type(const Node* node, std::string text) {
  if (!node || !node->handlers->on_text) return std::nullopt;
  auto any = node->handlers->on_text(std::move(text));
  return *std::any_cast<Msg>(&any);
}

template <class Msg>
std::optional<Msg> toggle(const Node* node, bool state) {
  if (!node || !node->handlers->on_toggle) return std::nullopt;
  auto any = node->handlers->on_toggle(state);
  return *std::any_cast<Msg>(&any);
}

// Chooses the picker option whose text is `option`.
template <class Msg>
std::optional<Msg> choose(const Node* node, std::string_view option) {
  const auto* combo = props<ComboBox>(node);
  if (!combo || !node->handlers->on_select) return std::nullopt;
  for (std::size_t i = 0; i < combo->options.size(); ++i) {
    if (combo->options[i] == option) {
      auto any = node->handlers->on_select(i);
      return *std::any_cast<Msg>(&any);
    }
  }
  return std::nullopt;
}

}  // namespace nelvi::gui::testing
