/*
 * Checks the element builders. map routes every handler of a subtree through a function, node
 * equality ignores handlers but not keys or properties, a combo box lists its options by label and
 * maps a chosen label back to a message, and describe flattens nested command batches in order.
 * Nodes are found by text or id and driven through the gui/testing helpers.
 */
#include "gui/element.hpp"

#include <gtest/gtest.h>

#include <variant>

#include "gui/command.hpp"
#include "gui/testing.hpp"

namespace nelvi::gui {
namespace {

struct Pressed {
  int row;
};
struct Typed {
  std::string text;
};
using RowMsg = std::variant<Pressed, Typed>;

struct Outer {
  std::size_t index;
  RowMsg inner;
};

TEST(Element, MapWrapsEveryHandlerOfTheSubtree) {
  auto row_el = column<RowMsg>(
      {.spacing = 4},
      {
          button<RowMsg>({.role = ButtonRole::Text}, text<RowMsg>({.content = "确认"}), Pressed{1}),
          text_input<RowMsg>(
              {.id = "task-3", .placeholder = "描述你的任务..."},
              [](std::string s) { return RowMsg(Typed{std::move(s)}); }, Pressed{2}),
      });
  // Each RowMsg from the subtree is wrapped as Outer with index 3.
  auto mapped = map<Outer>(std::move(row_el), [](RowMsg m) { return Outer{3, std::move(m)}; });
  const Node& root = mapped.node();

  auto pressed = testing::press<Outer>(testing::find_by_text(root, "确认"));
  ASSERT_TRUE(pressed);
  EXPECT_EQ(pressed->index, 3u);
  EXPECT_EQ(std::get_if<Pressed>(&pressed->inner)->row, 1);

  const Node* input = testing::find_by_id(root, "task-3");
  auto typed = testing::type<Outer>(input, "abc");
  ASSERT_TRUE(typed);
  EXPECT_EQ(std::get_if<Typed>(&typed->inner)->text, "abc");
  // Pressing a text input sends its submit message, here Pressed{2}.
  auto submitted = testing::press<Outer>(input);
  ASSERT_TRUE(submitted);
  EXPECT_EQ(std::get_if<Pressed>(&submitted->inner)->row, 2);
}

TEST(Element, EqualityIgnoresHandlersButNotKeysOrProperties) {
  auto make = [](int msg, std::string label, std::uint64_t key) {
    std::vector<std::pair<Key, Element<int>>> rows;
    rows.emplace_back(Key{0, key}, button<int>({}, text<int>({.content = label}), msg));
    return keyed_column<int>({.spacing = 10}, std::move(rows));
  };
  // Different messages alone leave the nodes equal, while a different label or key does not.
  EXPECT_EQ(make(1, "a", 7).node(), make(2, "a", 7).node());
  EXPECT_FALSE(make(1, "a", 7).node() == make(1, "b", 7).node());
  EXPECT_FALSE(make(1, "a", 7).node() == make(1, "a", 8).node());
}

TEST(Element, ComboBoxListsOptionsByLabelAndSendsTheOption) {
  ComboState<int> state({0, 5, 23});
  auto el = combo_box<int, int>(
      state, {.placeholder = "小时"}, 5, [](const int& h) { return std::to_string(h); },
      [](int h) { return h * 10; });
  const auto* combo = testing::props<ComboBox>(&el.node());
  ASSERT_TRUE(combo);
  EXPECT_EQ(combo->options, (std::vector<std::string>{"0", "5", "23"}));
  EXPECT_EQ(combo->selected, "5");
  // The label "23" maps back to option 23 and is sent as 23 * 10 = 230.
  EXPECT_EQ(testing::choose<int>(&el.node(), "23"), 230);
  // "24" is not among the options, so nothing is sent.
  EXPECT_EQ(testing::choose<int>(&el.node(), "24"), std::nullopt);
}

TEST(Command, DescribeFlattensBatchesInOrder) {
  auto t = Command<int>::batch(
      {Command<int>::batch({Command<int>::focus("task-1"), Command<int>::select_all("task-1")}),
       Command<int>::none(), Command<int>::focus("new-task")});
  // The inner batch is flattened in place, and `none` adds no entry.
  EXPECT_EQ(describe(t), (std::vector<std::string>{"focus task-1", "select-all task-1", "focus new-task"}));
}

}  // namespace
}  // namespace nelvi::gui
