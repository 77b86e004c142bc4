#include "app/task_row_update.hpp"

#include <utility>

#include "app/widget_ids.hpp"

namespace nelvi::app {
namespace {

using FollowUp = gui::Command<Message>;

struct RowHandler {
  tasks::TaskList& tasks;
  std::size_t index;

  tasks::Task& task() const { return tasks[index]; }

  FollowUp operator()(const row::SetCompleted& m) const {
    task().completed = m.completed;
    return FollowUp::none();
  }
  // Focus and select-all act on the row's input as the rebuilt view shows
  // it, so typing replaces the whole description.
  FollowUp operator()(const row::BeginEdit&) const {
    task().edit_state = tasks::TaskEditState::Editing;
    const std::string id = task_input_id(index);
    return FollowUp::batch({FollowUp::focus(id), FollowUp::select_all(id)});
  }
  FollowUp operator()(row::EditText& m) const {
    task().description = std::move(m.text);
    return FollowUp::none();
  }
  // A task may not be left without a description; the row stays open.
  FollowUp operator()(const row::EndEdit&) const {
    if (!task().description.empty()) task().edit_state = tasks::TaskEditState::Normal;
    return FollowUp::none();
  }
  FollowUp operator()(const row::Remove&) const {
    tasks.erase(tasks.begin() + static_cast<std::ptrdiff_t>(index));
    return FollowUp::none();
  }
  FollowUp operator()(const row::MoveUp&) const {
    if (index > 0) std::swap(tasks[index - 1], tasks[index]);
    return FollowUp::none();
  }
  FollowUp operator()(const row::MoveDown&) const {
    if (index + 1 < tasks.size()) std::swap(tasks[index], tasks[index + 1]);
    return FollowUp::none();
  }
};

}  // namespace

gui::Command<Message> handle_task_message(tasks::TaskList& tasks, std::uint64_t index, TaskMessage message) {
  if (index >= tasks.size()) return FollowUp::none();
  return std::visit(RowHandler{tasks, static_cast<std::size_t>(index)}, message);
}

}  // namespace nelvi::app
