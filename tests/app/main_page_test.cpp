/*
 * Renders the main page from loaded states and checks the loading screen, the counter of tasks
 * still to do, the filtered and numbered task rows, row keys, the filter buttons, the empty-list
 * messages, the header's input and icon buttons, and the main column's size. Helpers from
 * view_test_support find nodes in the rendered tree, and gt::press and gt::type return the Message
 * a widget would send, so layout and messages are checked without running the app.
 */
#include <gtest/gtest.h>

#include "app/page_styles.hpp"
#include "view_test_support.hpp"

namespace nelvi::app::view_test {
namespace {

using tasks::Filter;

TEST(LoadingScreen, ShowsOnlyLoadingAtFiftyCentred) {
  const auto root = view(AppState(Loading{})).node();
  EXPECT_EQ(gt::texts(root), std::vector<std::string>{"Loading..."});
  // The root itself is the container that fills the window and centres the single size-50 label.
  const auto* box = gt::props<gui::Container>(&root);
  ASSERT_NE(box, nullptr);
  EXPECT_EQ(box->width, gui::fill);
  EXPECT_EQ(box->height, gui::fill);
  EXPECT_EQ(box->align_x, gui::Alignment::Center);
  EXPECT_EQ(box->align_y, gui::Alignment::Center);
  const auto* label = gt::props<gui::Text>(gt::find_by_text(root, "Loading..."));
  ASSERT_NE(label, nullptr);
  EXPECT_EQ(label->size, 50);
  EXPECT_EQ(label->align_x, gui::Alignment::Center);
}

// The counter is the first text of the controls row, beside the filter buttons.
std::string counter_of(const gui::Node& root) {
  // The controls row is the two-child row whose second child contains this very button, compared
  // by address, so a like-labelled button elsewhere cannot match.
  const auto* all_button = button_labelled(root, "所有任务");
  auto rows = find_widgets(root, [&](const gui::Node& n) {
    if (!std::holds_alternative<gui::Row>(n.widget) || n.children.size() != 2) return false;
    return !gt::find_all(n.children[1], [&](const gui::Node& c) { return &c == all_button; }).empty();
  });
  // When no row matches, the returned text makes the failing EXPECT_EQ show what was missing
  // instead of reading rows.front() of an empty vector.
  return rows.empty() ? "<no controls row>" : first_text(rows.front()->children[0]);
}

TEST(MainPage, CounterCountsTheWholeListWhateverTheFilter) {
  struct Case {
    const char* name;
    tasks::TaskList tasks;
    Filter filter;
    std::string counter;
  };
  // The counter counts tasks not completed in the whole list, so under Completed it still reads 2;
  // with none left it shows the finished message, but an empty list shows a single space instead.
  const Case cases[] = {
      {"empty", {}, Filter::All, " "},
      {"empty under Completed", {}, Filter::Completed, " "},
      {"some active", {task("A"), task("B", true), task("C")}, Filter::All, "有2项待办任务"},
      {"some active, filtered", {task("A"), task("B", true), task("C")}, Filter::Completed, "有2项待办任务"},
      {"all completed", {task("A", true), task("B", true)}, Filter::Active, "已完成所有任务！"},
  };
  for (const auto& c : cases) EXPECT_EQ(counter_of(render(loaded(c.tasks, c.filter))), c.counter) << c.name;
}

TEST(MainPage, FilterShowsRowsNumberedByTheirPlaceInTheFullList) {
  struct Case {
    Filter filter;
    std::vector<std::string> labels;
  };
  // Each label is the 1-based place in the full list plus the description, completed tasks
  // prefixed with 🎉; Active hides B yet C keeps number 3.
  const Case cases[] = {
      {Filter::All, {"1.A", "🎉2.B", "3.C"}},
      {Filter::Active, {"1.A", "3.C"}},
      {Filter::Completed, {"🎉2.B"}},
  };
  for (const auto& c : cases) {
    const auto root = render(loaded({task("A"), task("B", true), task("C")}, c.filter));
    std::vector<std::string> labels;
    for (const auto* row : task_rows(root)) labels.push_back(first_text(*row));
    EXPECT_EQ(labels, c.labels) << stored_name(c.filter);
  }
}

TEST(MainPage, RowMessagesCarryThePositionInTheFullList) {
  const auto root = render(loaded({task("A"), task("B", true), task("C")}, Filter::Active));
  const auto rows = task_rows(root);
  ASSERT_EQ(rows.size(), 2u);
  // The edit button of the second visible row is named after C's label, and the event carries
  // index 2, C's 0-based place in the full list rather than among the visible rows.
  const auto event = row_event(gt::press<Message>(button_named(*rows[1], "编辑 3.C")));
  ASSERT_TRUE(event);
  EXPECT_EQ(event->index, 2u);
  EXPECT_TRUE(std::holds_alternative<row::BeginEdit>(event->message));
}

TEST(MainPage, RowsAreKeyedByTaskId) {
  const tasks::TaskList list{task("A"), task("B")};
  const auto root = render(loaded(list));
  const auto rows = task_rows(root);
  ASSERT_EQ(rows.size(), 2u);
  // Each row key pairs 0 with byte 15 of its task id.
  EXPECT_EQ(rows[0]->key, (gui::Key{0, list[0].id.bytes[15]}));
  EXPECT_EQ(rows[1]->key, (gui::Key{0, list[1].id.bytes[15]}));
}

TEST(MainPage, ExactlyTheCurrentFilterButtonIsPrimary) {
  const std::pair<Filter, const char*> filters[] = {
      {Filter::All, "所有任务"}, {Filter::Active, "待办"}, {Filter::Completed, "已完成"}};
  // For each current filter all three buttons are checked: only the current one is Primary, the
  // others Text, and each, the current one included, sends FilterSelected with its own filter.
  for (const auto& [current, current_label] : filters) {
    const auto root = render(loaded({task("A")}, current));
    for (const auto& [filter, label] : filters) {
      const auto* button = button_labelled(root, label);
      ASSERT_NE(button, nullptr) << label;
      const auto role = gt::props<gui::Button>(button)->role;
      EXPECT_EQ(role, filter == current ? gui::ButtonRole::Primary : gui::ButtonRole::Text)
          << label << " under " << current_label;
      const auto sent = gt::press<Message>(button);
      ASSERT_TRUE(sent && std::holds_alternative<FilterSelected>(*sent));
      EXPECT_EQ(std::get_if<FilterSelected>(&*sent)->filter, filter);
    }
  }
}

TEST(MainPage, EmptyListMessageDependsOnTheFilter) {
  struct Case {
    tasks::TaskList tasks;
    Filter filter;
    const char* message;
  };
  // The message follows the filter alone: a list whose only task is hidden by the filter shows the
  // same text as an empty list.
  const Case cases[] = {
      {{}, Filter::All, "您还没有创建任务..."},
      {{}, Filter::Active, "您所有任务都完成了!🎉"},
      {{}, Filter::Completed, "您还没有完成一项任务..."},
      {{task("A", true)}, Filter::Active, "您所有任务都完成了!🎉"},
      {{task("A")}, Filter::Completed, "您还没有完成一项任务..."},
  };
  for (const auto& c : cases) {
    const auto root = render(loaded(c.tasks, c.filter));
    EXPECT_TRUE(task_rows(root).empty());
    const auto* text = gt::props<gui::Text>(gt::find_by_text(root, c.message));
    ASSERT_NE(text, nullptr) << c.message;
    EXPECT_EQ(text->size, 25);
    // color holds a pointer to the style function, so the function itself is compared; the next
    // test checks what it returns.
    EXPECT_EQ(text->color, &empty_message_text_style);
  }
}

TEST(MainPage, EmptyMessageTakesTheStrongestBackgroundShade) {
  for (auto name : {gui::ThemeName::Light, gui::ThemeName::Ferra}) {
    const auto& theme = gui::Theme::builtin(name);
    // The style returns background shade 7 of whatever theme it is given, checked for two built-in
    // themes.
    EXPECT_EQ(empty_message_text_style(theme), theme.extended.background_shades[7]);
  }
}

TEST(MainPage, HeaderSendsItsMessages) {
  auto state = loaded();
  state.input_value = "milk";
  const auto root = render(state);
  const auto* input = gt::find_by_id(root, "new-task");
  ASSERT_NE(input, nullptr);
  const auto* props = gt::props<gui::TextInput>(input);
  EXPECT_EQ(props->value, "milk");
  EXPECT_EQ(props->placeholder, "新任务...");
  EXPECT_EQ(props->size, 24);
  EXPECT_EQ(props->padding, gui::Padding(15));
  EXPECT_EQ(props->align_x, gui::Alignment::Center);

  // InputEdited carries the input's whole new text, here "milk!", not just the added character.
  const auto typed = gt::type<Message>(input, "milk!");
  ASSERT_TRUE(typed && std::holds_alternative<InputEdited>(*typed));
  EXPECT_EQ(std::get_if<InputEdited>(&*typed)->text, "milk!");

  struct Case {
    const gui::Node* node;
    std::size_t message_index;
  };
  // Only which alternative of Message was sent is compared, through its variant index; pressing
  // the text input stands for Enter and sends AddTask.
  const Case presses[] = {
      {input, Message(AddTask{}).index()},
      {button_named(root, "捐赠"), Message(OpenDonationPanel{}).index()},
      {button_named(root, "主题"), Message(OpenThemePanel{}).index()},
      {button_labelled(root, "定制任务"), Message(OpenTaskEditor{}).index()},
  };
  for (const auto& c : presses) {
    const auto sent = gt::press<Message>(c.node);
    ASSERT_TRUE(sent);
    EXPECT_EQ(sent->index(), c.message_index);
  }
}

TEST(MainPage, IconButtonsShowTheirGlyphInTheIconFont) {
  const auto root = render(loaded({task("A")}));
  struct Case {
    const char* name;
    const char* glyph;
    float size;
    gui::ButtonRole role;
  };
  // Header buttons draw their glyph at 24 and the row's edit button at 22; all three are Text-role
  // buttons with padding 10 and a 20-wide glyph in nelvi-icons with basic shaping.
  const Case cases[] = {
      {"捐赠", "\uF164", 24, gui::ButtonRole::Text},
      {"主题", "\u2699", 24, gui::ButtonRole::Text},
      {"编辑 1.A", "\u270E", 22, gui::ButtonRole::Text},
  };
  for (const auto& c : cases) {
    const auto* button = button_named(root, c.name);
    ASSERT_NE(button, nullptr) << c.name;
    EXPECT_EQ(gt::props<gui::Button>(button)->role, c.role);
    EXPECT_EQ(gt::props<gui::Button>(button)->padding, gui::Padding(10));
    const auto* glyph = gt::props<gui::Text>(&button->children.at(0));
    ASSERT_NE(glyph, nullptr);
    EXPECT_EQ(glyph->content, c.glyph) << c.name;
    EXPECT_EQ(glyph->font, "nelvi-icons");
    EXPECT_EQ(glyph->size, c.size);
    EXPECT_EQ(glyph->width, gui::Length(20));
    EXPECT_TRUE(glyph->basic_shaping);
  }
}

TEST(MainPage, MainColumnIsAtMostEightHundredWide) {
  const auto root = render(loaded());
  // The main column is looked up as the root's first child, so a change in nesting makes at()
  // throw here.
  const auto* column = gt::props<gui::Column>(&root.children.at(0));
  ASSERT_NE(column, nullptr);
  EXPECT_EQ(column->max_width, 800);
  EXPECT_EQ(column->padding, gui::Padding(30));
  EXPECT_EQ(column->spacing, 20);
}

}  // namespace
}  // namespace nelvi::app::view_test
