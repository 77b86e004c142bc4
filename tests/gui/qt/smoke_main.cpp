// A small program in a real window, for the smoke check under Xvfb: every
// kind of widget once, a keyed list and the themed styles.
#include <cstdio>
#include <string>
#include <variant>
#include <vector>

#include "gui/qt/run.hpp"

namespace {

using namespace nelvi::gui;

// Carries the input's whole new text, which update copies into State::input.
struct Typed {
  std::string text;
};
// The row indexes State::tasks. update ignores rows past its end.
struct Toggled {
  std::size_t row;
  bool done;
};
// Sent by every control that this program only draws. update leaves the state unchanged for it.
struct Nothing {};
using Msg = std::variant<Typed, Toggled, Nothing>;

// The starting values show a prefilled input, three tasks with one already done, and four hours in
// the combo box.
struct State {
  std::string input = "买牛奶";
  std::vector<std::pair<std::string, bool>> tasks{
      {"写周报", false}, {"给植物浇水", true}, {"预约牙医", false}};
  ComboState<int> hours{{8, 9, 10, 11}};
};

// Ignores the theme and gives a translucent white, rounded strip over the themed window.
ContainerStyle strip(const Theme&) { return {.background = Color{1, 1, 1, 0.3f}, .border_radius = 6}; }
// Takes the colour from the theme, so the note follows light and dark themes.
Color muted(const Theme& t) { return t.strongest_background(); }

// Builds the whole page from the state each time: the task rows first, which are then moved into
// the keyed column at the bottom.
Element<Msg> view(const State& s) {
  std::vector<std::pair<Key, Element<Msg>>> rows;
  for (std::size_t i = 0; i < s.tasks.size(); ++i) {
    const auto& [label, done] = s.tasks[i];
    // The second key part is i + 1, so every row has its own key, and labels number from 1, as
    // "1.写周报".
    rows.emplace_back(Key{0, i + 1},
                      row<Msg>({.spacing = 8, .width = fill, .align_y = Alignment::Center},
                               {text<Msg>({.content = std::to_string(i + 1) + "." + label, .width = fill}),
                                button<Msg>({.role = ButtonRole::Danger, .accessible_name = "删除"},
                                            text<Msg>({.content = "X"}), Msg(Nothing{})),
                                checkbox<Msg>({.checked = done}, [i](bool b) {
                                  // i is captured by value, so each checkbox reports its own row.
                                  return Msg(Toggled{i, b});
                                })}));
  }
  // One widget of each kind, stacked under a title: input, a button of each role, toggler, radios,
  // combo box, styled strip and the scrolling task list.
  return container<Msg>(
      {.width = fill, .height = fill, .padding = 20},
      column<Msg>(
          {.spacing = 12, .width = fill, .height = fill},
          {text<Msg>({.content = "奈维待办清单", .size = 28, .width = fill, .align_x = Alignment::Center}),
           text_input<Msg>({.id = "new-task", .placeholder = "新任务...", .value = s.input},
                           [](std::string t) { return Msg(Typed{std::move(t)}); }),
           row<Msg>({.spacing = 8},
                    {button<Msg>({}, text<Msg>({.content = "所有任务"}), Msg(Nothing{})),
                     button<Msg>({.role = ButtonRole::Text}, text<Msg>({.content = "待办"}), Msg(Nothing{})),
                     button<Msg>({.role = ButtonRole::Secondary}, text<Msg>({.content = "已完成"}),
                                 Msg(Nothing{}))}),
           toggler<Msg>({.label = "倒计时", .is_on = true, .width = fill},
                        [](bool) { return Msg(Nothing{}); }),
           row<Msg>({.spacing = 16}, {radio<Msg>({.label = "周", .selected = true}, Msg(Nothing{})),
                                      radio<Msg>({.label = "月"}, Msg(Nothing{}))}),
           combo_box<Msg, int>(
               s.hours, {.placeholder = "小时"}, 9, [](const int& h) { return std::to_string(h) + "时"; },
               [](int) { return Msg(Nothing{}); }),
           container<Msg>({.width = fill, .padding = 10, .style = strip},
                          text<Msg>({.content = "您还没有完成一项任务...", .color = muted})),
           scrollable<Msg>({.height = fill},
                           keyed_column<Msg>({.spacing = 6, .width = fill}, std::move(rows)))}));
}

}  // namespace

int main() {
  Program<State, Msg> program;
  // The focus command names the id "new-task", which must match the input's id in view.
  program.boot = [] { return std::pair{State{}, Command<Msg>::focus("new-task")}; };
  program.update = [](State& s, Msg m) {
    if (auto* t = std::get_if<Typed>(&m)) s.input = t->text;
    if (auto* t = std::get_if<Toggled>(&m); t && t->row < s.tasks.size()) s.tasks[t->row].second = t->done;
    return Command<Msg>::none();
  };
  program.view = view;
  program.title = [](const State&) { return std::string("nelvi smoke"); };
  program.theme = [](const State&) { return Theme::builtin(ThemeName::Light); };
  // A fixed 500 by 800 window kept on top, for the smoke check.
  Settings settings;
  settings.window.width = 500;
  settings.window.height = 800;
  settings.window.always_on_top = true;
  settings.window.application_id = "nelvi";
  // run returns an error text only on failure, which is printed before exiting with 1.
  if (auto error = nelvi::gui::qt::run(std::move(program), settings)) {
    std::fprintf(stderr, "Error: %s\n", error->c_str());
    return 1;
  }
  return 0;
}
