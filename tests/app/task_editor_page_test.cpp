/*
 * Renders the task editor from loaded states with show_task_editor set and checks which widgets
 * each repetition choice shows, their initial values, the messages they send, the options of the
 * pickers and the page's spacing. Pickers are picked by their order on the page, radios are read
 * through radio_labels, and gt::toggle, gt::press and gt::choose return the Message a widget would
 * send for a given input.
 */
#include <gtest/gtest.h>

#include "view_test_support.hpp"

namespace nelvi::app::view_test {
namespace {

using tasks::RepeatType;

// The default change does nothing, so editor() shows the editor as a fresh loaded state leaves it.
gui::Node editor(void (*change)(LoadedState&) = [](LoadedState&) {}) {
  auto state = loaded();
  state.show_task_editor = true;
  change(state);
  return render(state);
}

const gui::ComboBox* picker(const gui::Node& root, std::size_t nth) {
  const auto pickers = all_of<gui::ComboBox>(root);
  // Past the last picker this returns null, so an ASSERT_NE can stop a test before it reads
  // through it.
  return nth < pickers.size() ? gt::props<gui::ComboBox>(pickers[nth]) : nullptr;
}

// With selected_only false every radio label is listed in page order; with true only the chosen
// ones.
std::vector<std::string> radio_labels(const gui::Node& root, bool selected_only) {
  std::vector<std::string> out;
  for (const auto* n : all_of<gui::Radio>(root)) {
    const auto* r = gt::props<gui::Radio>(n);
    if (!selected_only || r->selected) out.push_back(r->label);
  }
  return out;
}

TEST(TaskEditorPage, InitialChoicesShowTheWeeklyBlockAllTicked) {
  const auto root = editor();
  ASSERT_NE(gt::find_by_id(root, "new-task"), nullptr);
  EXPECT_TRUE(gt::props<gui::Toggler>(gt::find_by_text(root, "重复"))->is_on);
  EXPECT_EQ(radio_labels(root, false), (std::vector<std::string>{"每周", "每月", "每年"}));
  EXPECT_EQ(radio_labels(root, true), std::vector<std::string>{"每周"});

  // The weekly block's boxes start all checked: the every-day box first, then Monday to Sunday.
  const auto boxes = all_of<gui::Checkbox>(root);
  std::vector<std::string> labels;
  for (const auto* b : boxes) {
    EXPECT_TRUE(gt::props<gui::Checkbox>(b)->checked) << gt::props<gui::Checkbox>(b)->label;
    labels.push_back(gt::props<gui::Checkbox>(b)->label);
  }
  EXPECT_EQ(labels,
            (std::vector<std::string>{"每天", "周一", "周二", "周三", "周四", "周五", "周六", "周日"}));

  EXPECT_FALSE(gt::props<gui::Toggler>(gt::find_by_text(root, "定时提醒"))->is_on);
  // With the reminder off there are no pickers at all and no 时 label.
  EXPECT_TRUE(all_of<gui::ComboBox>(root).empty());
  EXPECT_EQ(gt::find_by_text(root, "时"), nullptr);
}

TEST(TaskEditorPage, WidgetsSendTheirMessages) {
  const auto root = editor();
  // A missing message maps to the largest size_t, which no variant index equals, so that case
  // fails instead of matching.
  auto sent_index = [](const std::optional<Message>& m) { return m ? m->index() : std::size_t(-1); };
  struct Case {
    const char* label;
    std::optional<Message> sent;
    Message expected;
  };
  // The second argument of gt::toggle is the new state, so turning 周三 on sends
  // WednesdayToggled{true}; these cases compare only the variant index, and two payloads are
  // checked after.
  const Case cases[] = {
      {"重复", gt::toggle<Message>(gt::find_by_text(root, "重复"), false), RepeatToggled{false}},
      {"每月", gt::press<Message>(gt::find_by_text(root, "每月")), RepeatTypeSelected{RepeatType::month}},
      {"每天", gt::toggle<Message>(gt::find_by_text(root, "每天"), false), EveryDayToggled{false}},
      {"周一", gt::toggle<Message>(gt::find_by_text(root, "周一"), false), MondayToggled{false}},
      {"周三", gt::toggle<Message>(gt::find_by_text(root, "周三"), true), WednesdayToggled{true}},
      {"周日", gt::toggle<Message>(gt::find_by_text(root, "周日"), false), SundayToggled{false}},
      {"定时提醒", gt::toggle<Message>(gt::find_by_text(root, "定时提醒"), true), ReminderToggled{true}},
      {"取消", gt::press<Message>(button_labelled(root, "取消")), CloseTaskEditor{}},
      {"确定", gt::press<Message>(button_labelled(root, "确定")), AddTask{}},
      {"Enter", gt::press<Message>(gt::find_by_id(root, "new-task")), AddTask{}},
  };
  for (const auto& c : cases) EXPECT_EQ(sent_index(c.sent), c.expected.index()) << c.label;

  const auto wed = gt::toggle<Message>(gt::find_by_text(root, "周三"), true);
  EXPECT_TRUE(std::get_if<WednesdayToggled>(&*wed)->on);
  const auto month = gt::press<Message>(gt::find_by_text(root, "每月"));
  EXPECT_EQ(std::get_if<RepeatTypeSelected>(&*month)->type, RepeatType::month);
}

TEST(TaskEditorPage, WithoutRepetitionTheExecutionDateShowsAndNoRadios) {
  // Without repetition the radios and day boxes vanish and two pickers show the stored month and
  // day, each with its unit as placeholder.
  const auto root = editor([](LoadedState& s) {
    s.is_repeat = false;
    s.exec_month = 3;
    s.exec_month_day = 14;
  });
  EXPECT_FALSE(gt::props<gui::Toggler>(gt::find_by_text(root, "重复"))->is_on);
  EXPECT_TRUE(all_of<gui::Radio>(root).empty());
  EXPECT_TRUE(all_of<gui::Checkbox>(root).empty());
  ASSERT_NE(gt::find_by_text(root, "执行日期："), nullptr);
  ASSERT_EQ(all_of<gui::ComboBox>(root).size(), 2u);
  EXPECT_EQ(picker(root, 0)->selected, "3");
  EXPECT_EQ(picker(root, 0)->placeholder, "月");
  EXPECT_EQ(picker(root, 1)->selected, "14");
  EXPECT_EQ(picker(root, 1)->placeholder, "日");

  // gt::choose picks an option by its text, and the message carries it as a number, 12 for "12".
  const auto month = gt::choose<Message>(all_of<gui::ComboBox>(root)[0], "12");
  ASSERT_TRUE(month && std::holds_alternative<ExecMonthSelected>(*month));
  EXPECT_EQ(std::get_if<ExecMonthSelected>(&*month)->month, 12);
  const auto day = gt::choose<Message>(all_of<gui::ComboBox>(root)[1], "31");
  ASSERT_TRUE(day && std::holds_alternative<ExecMonthDaySelected>(*day));
  EXPECT_EQ(std::get_if<ExecMonthDaySelected>(&*day)->day, 31);
}

TEST(TaskEditorPage, SwitchingRepetitionBackOnShowsTheKindChosenBefore) {
  // is_repeat keeps its default, on, and only repeat_type is set, so the yearly radio is the one
  // selected.
  const auto root = editor([](LoadedState& s) { s.repeat_type = RepeatType::year; });
  EXPECT_EQ(radio_labels(root, true), std::vector<std::string>{"每年"});
  EXPECT_NE(gt::find_by_text(root, "每年"), nullptr);
}

TEST(TaskEditorPage, MonthlyBlock) {
  const auto root = editor([](LoadedState& s) {
    s.repeat_type = RepeatType::month;
    s.monthly_day = 7;
    // The day picker and the last-day box are independent: with both set, both are shown as
    // stored.
    s.last_day_of_month = true;
  });
  EXPECT_EQ(radio_labels(root, true), std::vector<std::string>{"每月"});
  const auto boxes = all_of<gui::Checkbox>(root);
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_EQ(gt::props<gui::Checkbox>(boxes[0])->label, "每月最后一天");
  EXPECT_TRUE(gt::props<gui::Checkbox>(boxes[0])->checked);
  const auto last = gt::toggle<Message>(boxes[0], false);
  ASSERT_TRUE(last && std::holds_alternative<LastDayOfMonthToggled>(*last));

  // The monthly block has a single picker, so it is picker 0.
  ASSERT_EQ(all_of<gui::ComboBox>(root).size(), 1u);
  EXPECT_EQ(picker(root, 0)->selected, "7");
  const auto day = gt::choose<Message>(all_of<gui::ComboBox>(root)[0], "29");
  ASSERT_TRUE(day && std::holds_alternative<MonthlyDaySelected>(*day));
  EXPECT_EQ(std::get_if<MonthlyDaySelected>(&*day)->day, 29);
}

TEST(TaskEditorPage, YearlyBlock) {
  const auto root = editor([](LoadedState& s) {
    s.repeat_type = RepeatType::year;
    s.yearly_month = 2;
    // 30 February is shown as stored: the pickers do not check the day against the month.
    s.yearly_month_day = 30;
  });
  EXPECT_TRUE(all_of<gui::Checkbox>(root).empty());
  ASSERT_EQ(all_of<gui::ComboBox>(root).size(), 2u);
  EXPECT_EQ(picker(root, 0)->selected, "2");
  EXPECT_EQ(picker(root, 1)->selected, "30");
  const auto month = gt::choose<Message>(all_of<gui::ComboBox>(root)[0], "11");
  ASSERT_TRUE(month && std::holds_alternative<YearlyMonthSelected>(*month));
  const auto day = gt::choose<Message>(all_of<gui::ComboBox>(root)[1], "1");
  ASSERT_TRUE(day && std::holds_alternative<YearlyMonthDaySelected>(*day));
  EXPECT_EQ(std::get_if<YearlyMonthDaySelected>(&*day)->day, 1);
}

TEST(TaskEditorPage, ReminderPickersShowNumbersWithoutLeadingZeros) {
  const auto root = editor([](LoadedState& s) {
    s.is_repeat = false;
    s.remind_enabled = true;
    s.remind_hour = 0;
    s.remind_minute = 5;
  });
  // The pickers are found through the texts 小时 and 分钟 they carry.
  const auto* hour = gt::props<gui::ComboBox>(gt::find_by_text(root, "小时"));
  const auto* minute = gt::props<gui::ComboBox>(gt::find_by_text(root, "分钟"));
  ASSERT_NE(hour, nullptr);
  ASSERT_NE(minute, nullptr);
  // Options are bare numbers, so hour 0 reads "0" and minute 5 reads "5", with 0 to 23 and 0 to 59
  // on offer.
  EXPECT_EQ(hour->selected, "0");
  EXPECT_EQ(minute->selected, "5");
  EXPECT_EQ(hour->options.size(), 24u);
  EXPECT_EQ(hour->options.front(), "0");
  EXPECT_EQ(minute->options.size(), 60u);
  EXPECT_EQ(minute->options.at(5), "5");
  EXPECT_EQ(hour->width, gui::Length(40));
  EXPECT_EQ(hour->padding, gui::Padding(0, 8));
  // The unit labels 时 and 分 appear only with the reminder on, unlike in the initial editor.
  EXPECT_NE(gt::find_by_text(root, "时"), nullptr);
  EXPECT_NE(gt::find_by_text(root, "分"), nullptr);

  const auto chosen = gt::choose<Message>(gt::find_by_text(root, "小时"), "7");
  ASSERT_TRUE(chosen && std::holds_alternative<RemindHourSelected>(*chosen));
  EXPECT_EQ(std::get_if<RemindHourSelected>(&*chosen)->hour, 7);
  const auto min = gt::choose<Message>(gt::find_by_text(root, "分钟"), "59");
  ASSERT_TRUE(min && std::holds_alternative<RemindMinuteSelected>(*min));
  EXPECT_EQ(std::get_if<RemindMinuteSelected>(&*min)->minute, 59);
}

TEST(TaskEditorPage, DayPickersOfferOneToThirtyOneWhateverTheMonth) {
  std::vector<std::string> days;
  for (int d = 1; d <= 31; ++d) days.push_back(std::to_string(d));
  std::vector<std::string> months;
  for (int m = 1; m <= 12; ++m) months.push_back(std::to_string(m));
  struct Case {
    const char* name;
    void (*change)(LoadedState&);
    // Positions among all pickers on the page; both blocks put the month before the day.
    std::size_t month_picker, day_picker;
  };
  const Case cases[] = {
      {"yearly in February",
       [](LoadedState& s) {
         s.repeat_type = RepeatType::year;
         s.yearly_month = 2;
       },
       0, 1},
      {"execution in April",
       [](LoadedState& s) {
         s.is_repeat = false;
         s.exec_month = 4;
       },
       0, 1},
  };
  for (const auto& c : cases) {
    const auto root = editor(c.change);
    ASSERT_NE(picker(root, c.day_picker), nullptr) << c.name;
    EXPECT_EQ(picker(root, c.day_picker)->options, days) << c.name;
    EXPECT_EQ(picker(root, c.month_picker)->options, months) << c.name;
  }
  // Monthly, even with day 31 stored, offers the same 1 to 31 in its only picker.
  const auto monthly = editor([](LoadedState& s) {
    s.repeat_type = RepeatType::month;
    s.monthly_day = 31;
  });
  EXPECT_EQ(picker(monthly, 0)->options, days);
}

TEST(TaskEditorPage, ColumnSpacingAndMargin) {
  const auto root = editor();
  // The page column is reached by this fixed path, and at() throws if the rendered tree is
  // shallower.
  const auto& page_column = root.children.at(0).children.at(1).children.at(0);
  const auto* column = gt::props<gui::Column>(&page_column);
  ASSERT_NE(column, nullptr);
  EXPECT_EQ(column->spacing, 30);
  EXPECT_EQ(column->padding, gui::Padding(80));
}

}  // namespace
}  // namespace nelvi::app::view_test
