/*
 * Builds the widget for one task row from a RowInputs snapshot. task_row picks the read-only or
 * the editing form by edit_state, and both forms send TaskMessage values that carry no position,
 * so the caller must pair each message with the row's position. The visible label and every
 * control's accessible name start from the same number-and-description text, so each button is
 * named after its row. row_label gives other callers that same label.
 */
#include "app/task_row_view.hpp"

#include <utility>

#include "app/icon.hpp"
#include "app/spoken_text.hpp"
#include "app/widget_ids.hpp"

namespace nelvi::app {
namespace {

using Row = gui::Element<TaskMessage>;

// Shared by the normal and the editing row.
constexpr float row_spacing = 4;
constexpr float row_text_size = 17;
// Enough of a description to tell the rows apart by ear.
constexpr std::size_t spoken_description_length = 30;

// The glyph has no readable text, so accessible_name is what a screen reader announces for the
// button; a press sends on_press.
Row icon_button(char32_t glyph, float size, gui::Padding padding, gui::ButtonRole role,
                std::string accessible_name, TaskMessage on_press) {
  return gui::button<TaskMessage>(
      {.padding = padding, .role = role, .accessible_name = std::move(accessible_name)},
      icon_element<TaskMessage>(glyph, size), std::move(on_press));
}

// Positions count from zero in the list but are shown from one: position 0 gives "1.".
std::string number_of(const RowInputs& row) { return std::to_string(row.position + 1) + "."; }

// Every row has the same controls: a listener who meets one by Tab hears
// which task it acts on, "编辑 1.Buy milk".
std::string control_name(const char* action, const RowInputs& row) {
  // The description goes through spoken_excerpt bounded by spoken_description_length, after the
  // action word and the number; position 2 with "Call the plumber" gives "完成 3.Call the plumber".
  return std::string(action) + " " + number_of(row) +
         spoken_excerpt(row.description, spoken_description_length);
}

std::string label_of(const RowInputs& row) {
  std::string label;
  // A capacity hint only: 4 bytes for the emoji plus at most 21 for a 20-digit number and its dot
  // fit in the 26, so the appends below normally need no regrowth.
  label.reserve(row.description.size() + 26);
  // Completion shows only as this prefix; the description is unchanged.
  if (row.completed) label += "🎉";
  label += number_of(row);
  label += row.description;
  return label;
}

// Read-only form: a wrapping label filling the width, a pencil button that sends BeginEdit, and
// the completion checkbox, whose toggle sends the new checked value.
Row normal_row(const RowInputs& task) {
  return gui::row<TaskMessage>(
      {.spacing = row_spacing, .width = gui::fill, .align_y = gui::Alignment::Center},
      {gui::text<TaskMessage>(
           {.content = label_of(task), .size = row_text_size, .width = gui::fill, .wrap = true}),
       icon_button(icon::pencil, 22, 10, gui::ButtonRole::Text, control_name("编辑", task),
                   TaskMessage(row::BeginEdit{})),
       gui::checkbox<TaskMessage>(
           {.checked = task.completed, .box_size = 17, .accessible_name = control_name("完成", task)},
           [](bool checked) { return TaskMessage(row::SetCompleted{checked}); })});
}

// Editing form: the number stays plain text outside the input so the input holds only the
// description, and the move and remove controls appear only in this form.
Row editing_row(const RowInputs& task) {
  // The input's id comes from task_input_id of this position, the same id BeginEdit's focus and
  // select-all commands target.
  const std::uint64_t position = task.position;
  const gui::Padding arrow_padding{10, 0};
  // Submitting the input and pressing "确认" both send EndEdit, which keeps the row open while the
  // description is empty.
  return gui::row<TaskMessage>(
      {.spacing = row_spacing, .width = gui::fill, .align_y = gui::Alignment::Center},
      {gui::text<TaskMessage>({.content = number_of(task), .size = row_text_size}),
       // Its content is the description; its name says whose it is.
       gui::text_input<TaskMessage>(
           {.id = task_input_id(position),
            .placeholder = "描述你的任务...",
            .value = task.description,
            .padding = 10,
            .width = gui::fill,
            .accessible_name = number_of(task) + " 描述你的任务"},
           [](std::string text) { return TaskMessage(row::EditText{std::move(text)}); },
           TaskMessage(row::EndEdit{})),
       icon_button(icon::up, gui::default_text_size, arrow_padding, gui::ButtonRole::Text,
                   control_name("上移", task), TaskMessage(row::MoveUp{})),
       icon_button(icon::down, gui::default_text_size, arrow_padding, gui::ButtonRole::Text,
                   control_name("下移", task), TaskMessage(row::MoveDown{})),
       icon_button(icon::trash, gui::default_text_size, 10, gui::ButtonRole::Danger,
                   control_name("删除", task), TaskMessage(row::Remove{})),
       gui::button<TaskMessage>(
           {.padding = 10, .role = gui::ButtonRole::Primary, .accessible_name = control_name("确认", task)},
           gui::text<TaskMessage>({.content = "确认"}), TaskMessage(row::EndEdit{}))});
}

}  // namespace

// Copies just the fields the row shows, so two equal RowInputs always build the same row.
RowInputs row_inputs(const tasks::Task& task, std::uint64_t position) {
  return {task.description, task.completed, task.edit_state, position};
}

std::string row_label(const tasks::Task& task, std::uint64_t position) {
  return label_of(row_inputs(task, position));
}

gui::Element<TaskMessage> task_row(const RowInputs& row) {
  // Any edit state other than Editing draws the normal row.
  return row.edit_state == tasks::TaskEditState::Editing ? editing_row(row) : normal_row(row);
}

gui::Element<TaskMessage> task_row(const tasks::Task& task, std::uint64_t position) {
  return task_row(row_inputs(task, position));
}

}  // namespace nelvi::app
