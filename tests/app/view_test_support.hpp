#pragma once

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "app/app_state.hpp"
#include "app/message.hpp"
#include "app/view.hpp"
#include "gui/testing.hpp"

// Builders of states and probes of view trees shared by the view tests.
namespace nelvi::app::view_test {

namespace gt = gui::testing;

inline tasks::Task task(std::string description, bool completed = false, bool editing = false) {
  static std::uint8_t next_id = 1;
  tasks::Task t;
  t.id.bytes[15] = next_id++;
  t.description = std::move(description);
  t.completed = completed;
  t.edit_state = editing ? tasks::TaskEditState::Editing : tasks::TaskEditState::Normal;
  return t;
}

inline LoadedState loaded(tasks::TaskList tasks = {}, tasks::Filter filter = tasks::Filter::All) {
  LoadedState s = LoadedState::initial({.year = 2025, .month = 3, .day = 14}, "/opt/nelvi/image/");
  s.tasks = std::move(tasks);
  s.filter = filter;
  return s;
}

// The tree of `s`, every lazy part built while the state it reads is alive.
inline gui::Node render(const LoadedState& s) {
  const AppState state(Loaded{s});
  gui::Node root = view(state).node();
  gt::find_all(root, [](const gui::Node&) { return false; });
  return root;
}

inline std::vector<const gui::Node*> find_widgets(const gui::Node& root, auto pred) {
  return gt::find_all(root, [&](const gui::Node& n) { return pred(n); });
}

template <class W>
std::vector<const gui::Node*> all_of(const gui::Node& root) {
  return gt::find_all(root, [](const gui::Node& n) { return std::holds_alternative<W>(n.widget); });
}

// The rows of the task list, in the order shown; empty when the list shows
// its empty-list message.
inline std::vector<const gui::Node*> task_rows(const gui::Node& root) {
  auto lists = all_of<gui::KeyedColumn>(root);
  std::vector<const gui::Node*> rows;
  if (lists.empty()) return rows;
  for (const auto& child : lists.front()->children) rows.push_back(&gui::resolved(child));
  return rows;
}

// The first text a row shows: its label in normal form, its number in editing form.
inline std::string first_text(const gui::Node& node) {
  auto t = gt::texts(node);
  return t.empty() ? std::string() : t.front();
}

// The button with this accessible name.
inline const gui::Node* button_named(const gui::Node& root, std::string_view name) {
  auto found = gt::find_all(root, [&](const gui::Node& n) {
    const auto* b = std::get_if<gui::Button>(&n.widget);
    return b && b->accessible_name == name;
  });
  return found.empty() ? nullptr : found.front();
}

inline const gui::Node* button_labelled(const gui::Node& root, std::string_view label) {
  auto found = gt::find_all(root, [&](const gui::Node& n) {
    if (!std::holds_alternative<gui::Button>(n.widget)) return false;
    for (const auto& t : gt::texts(n))
      if (t == label) return true;
    return false;
  });
  return found.empty() ? nullptr : found.front();
}

// The row message inside a ForTask, with its position.
struct RowEvent {
  std::uint64_t index;
  TaskMessage message;
};

inline std::optional<RowEvent> row_event(const std::optional<Message>& m) {
  if (!m) return std::nullopt;
  const auto* f = std::get_if<ForTask>(&*m);
  if (!f) return std::nullopt;
  return RowEvent{f->index, f->message};
}

}  // namespace nelvi::app::view_test
