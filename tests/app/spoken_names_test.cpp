/*
 * Renders each page and collects every control with the name the backend would speak, then checks
 * that no control is unnamed, that no two controls other than pictures share a name, that inputs
 * and pickers take the texts beside them, and that the donation pictures share a name but differ
 * by description. spoken_name applies the per-widget naming rule and controls gathers every node
 * it names.
 */
#include <gtest/gtest.h>

#include <numeric>
#include <set>

#include "view_test_support.hpp"

// What a screen reader calls each control: the view names every one of them
// from the texts its page shows, and the backend only passes the names on.
namespace nelvi::app::view_test {
namespace {

// Joins with single spaces and no leading space; an empty first part is dropped, because the
// accumulator stays empty until a part with text arrives.
std::string joined(const std::vector<std::string>& parts) {
  return std::accumulate(
      parts.begin(), parts.end(), std::string(),
      [](std::string all, const std::string& p) { return all.empty() ? p : all + " " + p; });
}

// The name the backend gives the widget's accessible object, as it does:
// an explicit name first, else the label or the texts shown.
std::optional<std::string> spoken_name(const gui::Node& n) {
  if (const auto* b = std::get_if<gui::Button>(&n.widget))
    return b->accessible_name.empty() ? joined(gt::texts(n)) : b->accessible_name;
  if (const auto* c = std::get_if<gui::Checkbox>(&n.widget))
    return c->accessible_name.empty() ? c->label : c->accessible_name;
  // Togglers and radios take no explicit name here: their label is always what is spoken.
  if (const auto* t = std::get_if<gui::Toggler>(&n.widget)) return t->label;
  if (const auto* r = std::get_if<gui::Radio>(&n.widget)) return r->label;
  // Inputs, pickers and pictures are named only explicitly, so an unset name comes back empty and
  // the first test reports it.
  if (const auto* i = std::get_if<gui::TextInput>(&n.widget)) return i->accessible_name;
  if (const auto* c = std::get_if<gui::ComboBox>(&n.widget)) return c->accessible_name;
  if (const auto* i = std::get_if<gui::Image>(&n.widget)) return i->accessible_name;
  return std::nullopt;  // not a control
}

struct Named {
  std::string name;
  const gui::Node* node;
};

// spoken_name runs twice for each control, once to select the node and once to keep its name, in
// the order gt::find_all returns them.
std::vector<Named> controls(const gui::Node& root) {
  std::vector<Named> out;
  for (const auto* n : gt::find_all(root, [](const gui::Node& n) { return spoken_name(n).has_value(); }))
    out.push_back({*spoken_name(*n), n});
  return out;
}

// Takes a plain function pointer, so only lambdas without captures fit; the change runs after the
// editor is switched on.
LoadedState editor_with(void (*change)(LoadedState&)) {
  auto s = loaded();
  s.show_task_editor = true;
  change(s);
  return s;
}

TEST(SpokenNames, EveryControlOnEveryPageHasADistinctName) {
  struct Case {
    const char* page;
    LoadedState state;
  };
  // Two rows share the description Buy milk, one completed, and must still get different names;
  // the third flag of task gives Read a text input, as the next test shows for A.
  auto main = loaded({task("Buy milk"), task("Buy milk", true), task("Read", false, true)});
  auto theme = loaded();
  theme.show_theme_panel = true;
  auto donation = loaded();
  donation.show_donation_panel = true;
  const Case cases[] = {
      {"main", main},
      {"theme", theme},
      {"donation", donation},
      {"editor, weekly", editor_with([](LoadedState& s) { s.remind_enabled = true; })},
      {"editor, monthly", editor_with([](LoadedState& s) { s.repeat_type = tasks::RepeatType::month; })},
      {"editor, yearly", editor_with([](LoadedState& s) { s.repeat_type = tasks::RepeatType::year; })},
      {"editor, once", editor_with([](LoadedState& s) { s.is_repeat = false; })},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.page);
    const auto root = render(c.state);
    std::multiset<std::string> seen;
    for (const auto& control : controls(root)) {
      EXPECT_FALSE(control.name.empty()) << "a control without a name";
      // Two pictures with one name are told apart by their descriptions.
      if (!std::holds_alternative<gui::Image>(control.node->widget)) seen.insert(control.name);
    }
    // Iterating the multiset visits a repeated name once per copy, so a duplicate is reported more
    // than once.
    for (const auto& name : seen) EXPECT_EQ(seen.count(name), 1u) << name << " names two controls";
  }
}

TEST(SpokenNames, InputsAndPickersAreNamedByTheTextsBesideThem) {
  struct Case {
    const char* page;
    LoadedState state;
    std::vector<std::string> names;  // of inputs and pickers, in page order
  };
  auto theme = loaded();
  theme.show_theme_panel = true;
  // Every editor page starts with the new-task input named 新任务; task A's row input, shown by its
  // third flag, is named after its number and prompt.
  const Case cases[] = {
      {"main", loaded({task("A", false, true)}), {"新任务", "1. 描述你的任务"}},
      {"theme", theme, {"主题设置"}},
      {"editor, reminder on",
       editor_with([](LoadedState& s) { s.remind_enabled = true; }),
       {"新任务", "定时提醒 时", "定时提醒 分"}},
      {"editor, monthly",
       editor_with([](LoadedState& s) { s.repeat_type = tasks::RepeatType::month; }),
       {"新任务", "每月 日"}},
      {"editor, yearly",
       editor_with([](LoadedState& s) { s.repeat_type = tasks::RepeatType::year; }),
       {"新任务", "每年 月", "每年 日"}},
      {"editor, once",
       editor_with([](LoadedState& s) { s.is_repeat = false; }),
       {"新任务", "执行日期：月", "执行日期：日"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.page);
    std::vector<std::string> names;
    const auto root = render(c.state);
    for (const auto& control : controls(root))
      if (std::holds_alternative<gui::TextInput>(control.node->widget) ||
          std::holds_alternative<gui::ComboBox>(control.node->widget))
        names.push_back(control.name);
    EXPECT_EQ(names, c.names);
  }
}

TEST(SpokenNames, ThePicturesAreNamedByTheLineAboutThemAndToldApartByFile) {
  auto state = loaded();
  state.show_donation_panel = true;
  const auto root = render(state);
  const auto images = all_of<gui::Image>(root);
  ASSERT_EQ(images.size(), 2u);
  // The descriptions are bare file names, while the image paths also carry image_dir.
  const char* files[] = {"z.png", "f.png"};
  for (std::size_t i = 0; i < 2; ++i) {
    EXPECT_EQ(gt::props<gui::Image>(images[i])->accessible_name, "如果您喜欢我们的作品，可以捐赠来支持我们");
    EXPECT_EQ(gt::props<gui::Image>(images[i])->accessible_description, files[i]);
  }
}

}  // namespace
}  // namespace nelvi::app::view_test
