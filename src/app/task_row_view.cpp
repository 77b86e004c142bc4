#include "app/task_row_view.hpp"

#include <utility>

#include "app/icon.hpp"
#include "app/widget_ids.hpp"

namespace nelvi::app {
namespace {

using Row = gui::Element<TaskMessage>;

constexpr float row_spacing = 4;
constexpr float row_text_size = 17;

Row icon_button(char32_t glyph, float size, gui::Padding padding, gui::ButtonRole role,
                const char* accessible_name, TaskMessage on_press) {
  return gui::button<TaskMessage>({.padding = padding, .role = role, .accessible_name = accessible_name},
                                  icon_element<TaskMessage>(glyph, size), std::move(on_press));
}

std::string label_of(const RowInputs& row) {
  std::string label;
  label.reserve(row.description.size() + 26);
  if (row.completed) label += "🎉";
  label += std::to_string(row.position + 1);
  label += '.';
  label += row.description;
  return label;
}

Row normal_row(const RowInputs& task) {
  return gui::row<TaskMessage>(
      {.spacing = row_spacing, .width = gui::fill, .align_y = gui::Alignment::Center},
      {gui::text<TaskMessage>(
           {.content = label_of(task), .size = row_text_size, .width = gui::fill, .wrap = true}),
       icon_button(icon::pencil, 22, 10, gui::ButtonRole::Text, "编辑", TaskMessage(row::BeginEdit{})),
       gui::checkbox<TaskMessage>({.checked = task.completed, .box_size = 17, .accessible_name = "完成"},
                                  [](bool checked) { return TaskMessage(row::SetCompleted{checked}); })});
}

Row editing_row(const RowInputs& task) {
  const std::uint64_t position = task.position;
  const gui::Padding arrow_padding{10, 0};
  return gui::row<TaskMessage>(
      {.spacing = row_spacing, .width = gui::fill, .align_y = gui::Alignment::Center},
      {gui::text<TaskMessage>({.content = std::to_string(position + 1) + ".", .size = row_text_size}),
       gui::text_input<TaskMessage>(
           {.id = task_input_id(position),
            .placeholder = "描述你的任务...",
            .value = task.description,
            .padding = 10,
            .width = gui::fill},
           [](std::string text) { return TaskMessage(row::EditText{std::move(text)}); },
           TaskMessage(row::EndEdit{})),
       icon_button(icon::up, gui::default_text_size, arrow_padding, gui::ButtonRole::Text, "上移",
                   TaskMessage(row::MoveUp{})),
       icon_button(icon::down, gui::default_text_size, arrow_padding, gui::ButtonRole::Text, "下移",
                   TaskMessage(row::MoveDown{})),
       icon_button(icon::trash, gui::default_text_size, 10, gui::ButtonRole::Danger, "删除",
                   TaskMessage(row::Remove{})),
       gui::button<TaskMessage>({.padding = 10, .role = gui::ButtonRole::Primary},
                                gui::text<TaskMessage>({.content = "确认"}), TaskMessage(row::EndEdit{}))});
}

}  // namespace

RowInputs row_inputs(const tasks::Task& task, std::uint64_t position) {
  return {task.description, task.completed, task.edit_state, position};
}

std::string row_label(const tasks::Task& task, std::uint64_t position) {
  return label_of(row_inputs(task, position));
}

gui::Element<TaskMessage> task_row(const RowInputs& row) {
  return row.edit_state == tasks::TaskEditState::Editing ? editing_row(row) : normal_row(row);
}

gui::Element<TaskMessage> task_row(const tasks::Task& task, std::uint64_t position) {
  return task_row(row_inputs(task, position));
}

}  // namespace nelvi::app
