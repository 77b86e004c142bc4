/*
 * Searches a widget tree for tests. find_all walks depth first, visiting each parent before its
 * children, and collects the nodes that match. find_by_id, find_by_text and texts all filter that
 * walk, and the first two keep only the first hit.
 */
#include "gui/testing.hpp"

namespace nelvi::gui::testing {
namespace {

// Lazy nodes are walked as what they stand for.
void walk(const Node& given, const std::function<bool(const Node&)>& pred, std::vector<const Node*>& out) {
  // The node tested and stored is the resolved one, so the returned pointer refers to it rather
  // than to the node passed in.
  const Node& node = resolved(given);
  if (pred(node)) out.push_back(&node);
  for (const auto& child : node.children) walk(child, pred, out);
}

// The text a widget shows by itself, if any.
std::optional<std::string_view> own_text(const Node& node) {
  if (const auto* t = std::get_if<Text>(&node.widget)) return t->content;
  if (const auto* c = std::get_if<Checkbox>(&node.widget)) return c->label;
  if (const auto* t = std::get_if<Toggler>(&node.widget)) return t->label;
  if (const auto* r = std::get_if<Radio>(&node.widget)) return r->label;
  return std::nullopt;
}

bool shows(const Node& node, std::string_view text) {
  if (auto own = own_text(node)) return *own == text;
  if (const auto* input = std::get_if<TextInput>(&node.widget)) return input->placeholder == text;
  if (const auto* combo = std::get_if<ComboBox>(&node.widget)) return combo->placeholder == text;
  // A button has no text of its own. It matches when any text or label anywhere beneath it equals
  // `text`.
  if (std::holds_alternative<Button>(node.widget)) {
    auto inner = texts(node);
    for (const auto& t : inner)
      if (t == text) return true;
  }
  return false;
}

}  // namespace

std::vector<const Node*> find_all(const Node& root, const std::function<bool(const Node&)>& pred) {
  std::vector<const Node*> out;
  walk(root, pred, out);
  return out;
}

const Node* find_by_id(const Node& root, std::string_view id) {
  auto found = find_all(root, [&](const Node& n) {
    const auto* input = std::get_if<TextInput>(&n.widget);
    return input && input->id == id;
  });
  // Because the walk is depth first, an input in an earlier sibling wins over a later one with the
  // same id; no match gives null.
  return found.empty() ? nullptr : found.front();
}

const Node* find_by_text(const Node& root, std::string_view text) {
  auto found = find_all(root, [&](const Node& n) { return shows(n, text); });
  // The parent is tested before its children, so a button is returned ahead of the text inside it
  // that shows the same words.
  return found.empty() ? nullptr : found.front();
}

std::vector<std::string> texts(const Node& root) {
  std::vector<std::string> out;
  // Only text, check box, toggler and radio nodes contribute, so a button's words come from its
  // descendant nodes.
  for (const Node* n : find_all(root, [](const Node& n) { return own_text(n).has_value(); }))
    out.emplace_back(*own_text(*n));
  return out;
}

}  // namespace nelvi::gui::testing
