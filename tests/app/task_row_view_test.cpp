/*
 * Renders task lists through the shared view helpers and checks each task row in its two forms.
 * The normal form has a label, a checkbox and an edit button. The editing form has a text input
 * and move, delete and confirm buttons. Rows are found with task_rows and controls by text, id or
 * accessible name, and row_event turns a simulated toggle, type or press into the row index and
 * row message it carries. The tests pin the label text, the per-row input ids, the accessible
 * names that say which task each control acts on, and how those names are shortened.
 */
#include "app/task_row_view.hpp"

#include <gtest/gtest.h>

#include "view_test_support.hpp"

namespace nelvi::app::view_test {
namespace {

using tasks::Filter;

// True only when an event was produced and its message holds alternative M; an empty optional
// gives false, so callers can assert on it before dereferencing.
template <class M>
bool is(const std::optional<RowEvent>& e) {
  return e && std::holds_alternative<M>(e->message);
}

TEST(TaskRow, NormalFormShowsLabelEditButtonAndCheckBox) {
  // The second task is completed, which puts the marker before its number in the label; a third
  // true argument, as the next test uses, puts a row in its editing form.
  const auto root = render(loaded({task("Buy milk"), task("Read", true)}));
  const auto rows = task_rows(root);
  ASSERT_EQ(rows.size(), 2u);
  // Labels number rows from 1, so index 0 shows "1.".
  EXPECT_EQ(first_text(*rows[0]), "1.Buy milk");
  EXPECT_EQ(first_text(*rows[1]), "🎉2.Read");

  const auto boxes = all_of<gui::Checkbox>(*rows[1]);
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_TRUE(gt::props<gui::Checkbox>(boxes[0])->checked);
  EXPECT_EQ(gt::props<gui::Checkbox>(boxes[0])->box_size, 17);
  EXPECT_EQ(gt::props<gui::Checkbox>(boxes[0])->label, "");
  // The checkbox has no visible label, so its accessible name carries the row number and
  // description instead.
  EXPECT_EQ(gt::props<gui::Checkbox>(boxes[0])->accessible_name, "完成 2.Read")
      << "a screen reader can name it";
  EXPECT_TRUE(all_of<gui::TextInput>(*rows[1]).empty());

  // Unticking a completed task should send SetCompleted with completed false, tagged with index 1:
  // the zero-based position, not the shown number 2.
  const auto toggled = row_event(gt::toggle<Message>(boxes[0], false));
  ASSERT_TRUE(is<row::SetCompleted>(toggled));
  EXPECT_EQ(toggled->index, 1u);
  EXPECT_FALSE(std::get_if<row::SetCompleted>(&toggled->message)->completed);

  const auto* label = gt::props<gui::Text>(gt::find_by_text(*rows[0], "1.Buy milk"));
  EXPECT_EQ(label->size, 17);
  EXPECT_EQ(label->width, gui::fill);
  EXPECT_TRUE(label->wrap);
}

TEST(TaskRow, EditingFormSendsItsMessages) {
  const auto root = render(loaded({task("A"), task("Buy milk", true, true)}));
  const auto rows = task_rows(root);
  ASSERT_EQ(rows.size(), 2u);
  const auto& row = *rows[1];
  // In the editing form the label keeps only the number; the description moves into the input.
  EXPECT_EQ(first_text(row), "2.");
  EXPECT_TRUE(all_of<gui::Checkbox>(row).empty());
  // The edit button is gone while editing, so looking it up by its accessible name yields null.
  EXPECT_EQ(button_named(row, "编辑 2.Buy milk"), nullptr);

  // The input id is "task-" followed by the zero-based index, here 1 for the second row.
  const auto* input = gt::find_by_id(row, "task-1");
  ASSERT_NE(input, nullptr);
  EXPECT_EQ(gt::props<gui::TextInput>(input)->value, "Buy milk");
  EXPECT_EQ(gt::props<gui::TextInput>(input)->placeholder, "描述你的任务...");
  // Typing an empty string still sends EditText, so clearing the description reaches the update.
  const auto edited = row_event(gt::type<Message>(input, ""));
  ASSERT_TRUE(is<row::EditText>(edited));
  EXPECT_EQ(edited->index, 1u);
  EXPECT_EQ(std::get_if<row::EditText>(&edited->message)->text, "");

  struct Case {
    const char* what;
    const gui::Node* node;
    std::size_t message_index;
    gui::ButtonRole role;
  };
  // Each case pairs a button with the variant index of the message it should send, so the loop can
  // compare alternatives without naming each type.
  const Case cases[] = {
      {"up", button_named(row, "上移 2.Buy milk"), TaskMessage(row::MoveUp{}).index(), gui::ButtonRole::Text},
      {"down", button_named(row, "下移 2.Buy milk"), TaskMessage(row::MoveDown{}).index(),
       gui::ButtonRole::Text},
      {"delete", button_named(row, "删除 2.Buy milk"), TaskMessage(row::Remove{}).index(),
       gui::ButtonRole::Danger},
      {"confirm", button_labelled(row, "确认"), TaskMessage(row::EndEdit{}).index(),
       gui::ButtonRole::Primary},
  };
  for (const auto& c : cases) {
    ASSERT_NE(c.node, nullptr) << c.what;
    EXPECT_EQ(gt::props<gui::Button>(c.node)->role, c.role) << c.what;
    const auto sent = row_event(gt::press<Message>(c.node));
    ASSERT_TRUE(sent) << c.what;
    EXPECT_EQ(sent->index, 1u) << c.what;
    EXPECT_EQ(sent->message.index(), c.message_index) << c.what;
  }
  // Pressing the input itself, as a submit, sends EndEdit like the confirm button.
  EXPECT_TRUE(is<row::EndEdit>(row_event(gt::press<Message>(input))));
  EXPECT_EQ(gt::props<gui::Button>(button_named(row, "上移 2.Buy milk"))->padding, gui::Padding(10, 0));
}

TEST(TaskRow, SeveralRowsEditAtOnceWithTheirOwnIdentifiers) {
  // Rows 0 and 3 edit at once; each input's id follows its own index, and the add-task input
  // "new-task" comes first in tree order.
  const auto root = render(loaded({task("A", false, true), task("B"), task("C"), task("D", false, true)}));
  const auto inputs = all_of<gui::TextInput>(root);
  std::vector<std::string> ids;
  for (const auto* input : inputs) ids.push_back(gt::props<gui::TextInput>(input)->id);
  EXPECT_EQ(ids, (std::vector<std::string>{"new-task", "task-0", "task-3"}));
}

TEST(TaskRow, HiddenEditingRowKeepsItsFormWhenShownAgain) {
  // Under the Active filter the completed, editing task is not rendered, yet its editing state
  // lives in the task, so switching to Completed shows the form again.
  auto state = loaded({task("A"), task("B", true, true)}, Filter::Active);
  EXPECT_EQ(gt::find_by_id(render(state), "task-1"), nullptr);
  state.filter = Filter::Completed;
  const auto root = render(state);
  ASSERT_NE(gt::find_by_id(root, "task-1"), nullptr);
  // It is now the only visible row, at position 0, but its label still shows its number in the
  // full list, 2.
  EXPECT_EQ(first_text(*task_rows(root).at(0)), "2.");
}

TEST(TaskRow, EditingRowHasNoSpaceAfterTheNumber) {
  EXPECT_EQ(row_label(task("Buy milk"), 0), "1.Buy milk");
  EXPECT_EQ(row_label(task("Buy milk", true), 0), "🎉1.Buy milk");
  // Index 41 shows as 42, and an empty description leaves just the number and the dot.
  EXPECT_EQ(row_label(task(""), 41), "42.");
}

// The names a screen reader gives a row's controls, in row order.
std::vector<std::string> control_names(const gui::Node& row) {
  std::vector<std::string> names;
  // The always-true predicate collects every node of the row in tree order; nodes that are not
  // buttons, checkboxes or inputs add no name.
  for (const auto* n : gt::find_all(row, [](const gui::Node&) { return true; })) {
    if (const auto* b = gt::props<gui::Button>(n)) names.push_back(b->accessible_name);
    if (const auto* c = gt::props<gui::Checkbox>(n)) names.push_back(c->accessible_name);
    if (const auto* i = gt::props<gui::TextInput>(n)) names.push_back(i->accessible_name);
  }
  return names;
}

TEST(TaskRow, EveryControlSaysWhichTaskItActsOn) {
  // The first two rows share a description, so only the leading row number keeps their names
  // apart.
  const auto root = render(loaded({task("Buy milk"), task("Buy milk", true), task("Read", false, true)}));
  const auto rows = task_rows(root);
  ASSERT_EQ(rows.size(), 3u);
  EXPECT_EQ(control_names(*rows[0]), (std::vector<std::string>{"编辑 1.Buy milk", "完成 1.Buy milk"}));
  EXPECT_EQ(control_names(*rows[1]), (std::vector<std::string>{"编辑 2.Buy milk", "完成 2.Buy milk"}));
  // The editing input's name puts a space after the number, unlike the label, and the confirm
  // button is named for its task even though it shows only its caption.
  EXPECT_EQ(control_names(*rows[2]), (std::vector<std::string>{"3. 描述你的任务", "上移 3.Read",
                                                               "下移 3.Read", "删除 3.Read", "确认 3.Read"}));
}

TEST(TaskRow, ANameHoldsALongDescriptionShortAndOnOneLine) {
  // Thirty characters: the longest description a name holds whole.
  const std::string thirty = "给厨房的水槽打电话找水管工，它从周一开始一直在滴水，越来越厉";
  const struct {
    std::string description, name;
  } cases[] = {
      {thirty, "编辑 1." + thirty},
      {thirty + "害了", "编辑 1." + thirty + "…"},
      {std::string(10'000, 'x'), "编辑 1." + std::string(30, 'x') + "…"},
      {std::string(29, 'a') + "🎉🎉", "编辑 1." + std::string(29, 'a') + "🎉…"},
      {"first line\nsecond\tline", "编辑 1.first line second line"},
      {"", "编辑 1."},
  };
  // Names keep at most 30 characters, counted as characters, not bytes, and add an ellipsis only
  // when something was cut: 32 characters give 30 plus the ellipsis, 10,000 x's give 30 of them,
  // and 29 letters plus two emoji keep one emoji. Line breaks and tabs become single spaces.
  for (const auto& c : cases) {
    const auto root = render(loaded({task(c.description)}));
    const auto rows = task_rows(root);
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(control_names(*rows[0]).at(0), c.name);
    // The visible label is not shortened in any of these cases.
    EXPECT_EQ(first_text(*rows[0]), "1." + c.description) << "the label shows it all";
  }
}

}  // namespace
}  // namespace nelvi::app::view_test
