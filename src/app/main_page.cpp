#include "app/main_page.hpp"

#include <algorithm>
#include <utility>
#include <vector>

#include "app/filter_button.hpp"
#include "app/icon.hpp"
#include "app/key_of.hpp"
#include "app/new_task_input.hpp"
#include "app/page_styles.hpp"
#include "app/task_row_view.hpp"

namespace nelvi::app {
namespace {

using El = gui::Element<Message>;

El icon_button(char32_t glyph, const char* accessible_name, Message on_press) {
  return gui::button<Message>(
      {.padding = 10, .role = gui::ButtonRole::Text, .accessible_name = accessible_name},
      icon_element<Message>(glyph, 24), std::move(on_press));
}

El header(const LoadedState& state) {
  std::vector<El> children;
  children.reserve(3);
  children.push_back(new_task_input(state.input_value));
  children.push_back(icon_button(icon::thumbs_up, "捐赠", OpenDonationPanel{}));
  children.push_back(icon_button(icon::cog, "主题", OpenThemePanel{}));
  return gui::row<Message>({.spacing = 10, .width = gui::fill, .align_y = gui::Alignment::Center},
                           std::move(children));
}

// The only way to the task-editor page; it stands on its own line under the
// header so the new-task input keeps its width.
El custom_task_button() {
  std::vector<El> content;
  content.reserve(2);
  content.push_back(icon_element<Message>(icon::plus, 20));
  content.push_back(gui::text<Message>({.content = "定制任务"}));
  return gui::button<Message>(
      {.padding = 10, .role = gui::ButtonRole::Primary},
      gui::row<Message>({.spacing = 2, .align_y = gui::Alignment::Center}, std::move(content)),
      Message(OpenTaskEditor{}));
}

El filter_buttons(tasks::Filter current) {
  std::vector<El> buttons;
  buttons.reserve(3);
  buttons.push_back(filter_button("所有任务", tasks::Filter::All, current));
  buttons.push_back(filter_button("待办", tasks::Filter::Active, current));
  buttons.push_back(filter_button("已完成", tasks::Filter::Completed, current));
  return gui::row<Message>({.spacing = 10}, std::move(buttons));
}

// What the counter counts: as with the list, the revision stands for the
// tasks, read through the pointer.
struct CounterInputs {
  std::uint64_t revision = 0;
  const tasks::TaskList* tasks = nullptr;
  friend bool operator==(const CounterInputs&, const CounterInputs&) = default;
};

El counter(const CounterInputs& in) {
  return gui::text<Message>({.content = counter_text(*in.tasks), .width = gui::fill});
}

El controls(const LoadedState& state) {
  std::vector<El> children;
  children.reserve(2);
  // Lazy, so a key typed into the new-task input does not count the tasks.
  children.push_back(
      gui::lazy<Message>(gui::Key{}, CounterInputs{state.tasks_revision, &state.tasks}, counter));
  children.push_back(filter_buttons(state.filter));
  return gui::row<Message>({.spacing = 20, .width = gui::fill, .align_y = gui::Alignment::Center},
                           std::move(children));
}

El empty_message(tasks::Filter filter) {
  return gui::container<Message>({.width = gui::fill,
                                  .height = 200,
                                  .align_x = gui::Alignment::Center,
                                  .align_y = gui::Alignment::Center},
                                 gui::text<Message>({.content = empty_list_message(filter),
                                                     .size = 25,
                                                     .width = gui::fill,
                                                     .align_x = gui::Alignment::Center,
                                                     .color = empty_message_text_style}));
}

El mapped_row(const RowInputs& row) {
  const std::uint64_t position = row.position;
  return gui::map<Message>(task_row(row), [position](TaskMessage m) {
    return Message(ForTask{position, std::move(m)});
  });
}

// Rows are lazy: a render builds and compares only the rows whose task or
// position changed, and of those only the ones on screen.
El task_list(const tasks::TaskList& tasks, tasks::Filter filter, std::size_t visible) {
  std::vector<std::pair<gui::Key, El>> rows;
  rows.reserve(visible);
  for (std::size_t i = 0; i < tasks.size(); ++i) {
    if (!is_visible(tasks[i], filter)) continue;
    const gui::Key key = key_of(tasks[i].id);
    rows.emplace_back(key, gui::lazy<Message>(key, row_inputs(tasks[i], i), mapped_row));
  }
  return gui::keyed_column<Message>({.spacing = 10, .width = gui::fill}, std::move(rows));
}

// What the list shows: its revision stands for the tasks, which the builder
// reads through the pointer while the state the view was made from is alive
// (a tree is rendered before the next update).
struct ListInputs {
  std::uint64_t revision = 0;
  tasks::Filter filter = tasks::Filter::All;
  const tasks::TaskList* tasks = nullptr;
  std::size_t size = 0;
  friend bool operator==(const ListInputs&, const ListInputs&) = default;
};

El list_content(const ListInputs& in) {
  const tasks::TaskList& tasks = *in.tasks;
  const auto visible = static_cast<std::size_t>(std::count_if(
      tasks.begin(), tasks.end(), [&](const tasks::Task& t) { return is_visible(t, in.filter); }));
  return visible == 0 ? empty_message(in.filter) : task_list(tasks, in.filter, visible);
}

// The whole list is lazy too: a render that changed neither the tasks nor
// the filter (a key typed into the new-task input) builds and compares none
// of its rows.
El list_area(const LoadedState& state) {
  ListInputs inputs{state.tasks_revision, state.filter, &state.tasks, state.tasks.size()};
  return gui::scrollable<Message>(
      {.width = gui::fill, .height = gui::shrink},
      gui::container<Message>({.width = gui::fill, .padding = 10, .align_x = gui::Alignment::Center},
                              gui::lazy<Message>(gui::Key{}, inputs, list_content)));
}

}  // namespace

bool is_visible(const tasks::Task& task, tasks::Filter filter) {
  switch (filter) {
    case tasks::Filter::All:
      return true;
    case tasks::Filter::Active:
      return !task.completed;
    case tasks::Filter::Completed:
      return task.completed;
  }
  return true;
}

std::string counter_text(const tasks::TaskList& tasks) {
  if (tasks.empty()) return " ";
  const auto active =
      std::count_if(tasks.begin(), tasks.end(), [](const tasks::Task& t) { return !t.completed; });
  if (active == 0) return "已完成所有任务！";
  return "有" + std::to_string(active) + "项待办任务";
}

std::string empty_list_message(tasks::Filter filter) {
  switch (filter) {
    case tasks::Filter::All:
      return "您还没有创建任务...";
    case tasks::Filter::Active:
      return "您所有任务都完成了!🎉";
    case tasks::Filter::Completed:
      return "您还没有完成一项任务...";
  }
  return "您还没有创建任务...";
}

gui::Element<Message> main_page(const LoadedState& state) {
  std::vector<El> sections;
  sections.reserve(4);
  sections.push_back(header(state));
  sections.push_back(custom_task_button());
  sections.push_back(controls(state));
  sections.push_back(list_area(state));
  return gui::container<Message>(
      {.width = gui::fill,
       .height = gui::fill,
       .align_x = gui::Alignment::Center,
       .align_y = gui::Alignment::Center},
      gui::column<Message>(
          {.spacing = 20, .padding = 30, .width = gui::fill, .height = gui::fill, .max_width = 800},
          std::move(sections)));
}

}  // namespace nelvi::app
