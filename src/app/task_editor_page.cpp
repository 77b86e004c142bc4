/*
 * Builds the custom-task page from the loaded state, which it only reads. The page has the
 * new-task input, then either the repeating section or the one-time section depending on
 * is_repeat, then the reminder section and the cancel and confirm buttons. It is all wrapped by
 * page_frame at full width. Each control turns its value into a Message through a small lambda.
 * The month, day, hour and minute pickers draw their choices from option lists held in the state,
 * and the day list is shared by the monthly, yearly and execution-date pickers.
 */
#include "app/task_editor_page.hpp"

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "app/new_task_input.hpp"
#include "app/page_frame.hpp"
#include "app/repeat_type_radio.hpp"

namespace nelvi::app {
namespace {

using El = gui::Element<Message>;
using Els = std::vector<El>;
using Number = std::uint8_t;

// One box size for every checkbox, so the weekday and month-end boxes match.
constexpr float box_size = 17;
// The lines of a wrapped row stand as far apart as the rows around them.
constexpr float wrapped_line_spacing = 20;

// Packs any number of elements into a vector, taking ownership of each argument.
template <class... Children>
Els elements(Children&&... children) {
  Els out;
  // Reserves exactly one slot per argument; the fold then pushes them in argument order, which is
  // the order they appear on screen.
  out.reserve(sizeof...(children));
  (out.push_back(std::forward<Children>(children)), ...);
  return out;
}

// A plain text label with the default size.
El label(const char* content) { return gui::text<Message>({.content = content}); }

// Numbers are shown without leading zeros. A picker is named by the texts
// beside it, which a listener moving by Tab never reaches: "执行日期：月".
template <class Make>
El number_picker(const gui::ComboState<Number>& options, const char* placeholder, const char* name,
                 Number value, Make make) {
  // The value is promoted to int before std::to_string, so a day of 5 shows as "5" rather than as
  // a raw character.
  return gui::combo_box<Message, Number>(
      options, {.placeholder = placeholder, .width = 40, .padding = {0, 8}, .accessible_name = name}, value,
      [](const Number& n) { return std::to_string(n); }, [make](Number n) { return Message(make(n)); });
}

// `make` turns the new checked state into a message struct, which the lambda wraps in a Message.
template <class Make>
El check_box(const char* text, bool checked, Make make) {
  return gui::checkbox<Message>({.label = text, .checked = checked, .box_size = box_size},
                                [make](bool on) { return Message(make(on)); });
}

// Both sections start with this toggler, so switching it replaces the whole section below it.
El repeat_toggler(const LoadedState& s) {
  return gui::toggler<Message>({.label = "重复", .is_on = s.is_repeat, .width = gui::fill},
                               [](bool on) { return Message(RepeatToggled{on}); });
}

// The three radios share an inner row spaced 10, tighter than the 14 between the toggler and the
// group.
El repeat_kind_row(const LoadedState& s) {
  return gui::row<Message>(
      {.spacing = 14,
       .width = gui::fill,
       .align_y = gui::Alignment::Center,
       .wrap_line_spacing = wrapped_line_spacing},
      elements(
          repeat_toggler(s),
          gui::row<Message>({.spacing = 10},
                            elements(repeat_type_radio("每周", tasks::RepeatType::week, s.repeat_type),
                                     repeat_type_radio("每月", tasks::RepeatType::month, s.repeat_type),
                                     repeat_type_radio("每年", tasks::RepeatType::year, s.repeat_type)))));
}

// In a narrow window the weekdays wrap, and the rows still line up.
El check_row(Els boxes) {
  // Every checkbox row goes through here, so all of them share the same spacing of 34 and the same
  // wrapped-line gap.
  return gui::row<Message>({.spacing = 34, .width = gui::fill, .wrap_line_spacing = wrapped_line_spacing},
                           std::move(boxes));
}

El weekly_block(const LoadedState& s) {
  // The every-day box stands on a row of its own, and the weekdays are split four and three over
  // the next two rows.
  auto every_day = check_box("每天", s.every_day, [](bool on) { return EveryDayToggled{on}; });
  auto early = elements(check_box("周一", s.monday, [](bool on) { return MondayToggled{on}; }),
                        check_box("周二", s.tuesday, [](bool on) { return TuesdayToggled{on}; }),
                        check_box("周三", s.wednesday, [](bool on) { return WednesdayToggled{on}; }),
                        check_box("周四", s.thursday, [](bool on) { return ThursdayToggled{on}; }));
  auto late = elements(check_box("周五", s.friday, [](bool on) { return FridayToggled{on}; }),
                       check_box("周六", s.saturday, [](bool on) { return SaturdayToggled{on}; }),
                       check_box("周日", s.sunday, [](bool on) { return SundayToggled{on}; }));
  // The three rows are stacked 20 apart, centred in a full-width column.
  return gui::column<Message>({.spacing = 20, .width = gui::fill, .align_x = gui::Alignment::Center},
                              elements(check_row(elements(std::move(every_day))), check_row(std::move(early)),
                                       check_row(std::move(late))));
}

// A fixed height of 20 keeps the picker row and the checkbox row the same height.
El monthly_row(Els children) {
  return gui::row<Message>(
      {.spacing = 10, .width = gui::fill, .height = 20, .align_y = gui::Alignment::Center},
      std::move(children));
}

// The day picker sits between the two labels, which read as one phrase around it.
El monthly_block(const LoadedState& s) {
  auto day = number_picker(s.day_options, "日", "每月 日", s.monthly_day,
                           [](Number n) { return MonthlyDaySelected{n}; });
  auto last_day =
      check_box("每月最后一天", s.last_day_of_month, [](bool on) { return LastDayOfMonthToggled{on}; });
  return gui::column<Message>({.spacing = 20, .width = gui::fill},
                              elements(monthly_row(elements(label("每月"), std::move(day), label("日"))),
                                       monthly_row(elements(std::move(last_day)))));
}

El yearly_block(const LoadedState& s) {
  // The month picker uses month_options, while the day picker shares day_options with the monthly
  // and execution-date pickers.
  auto month = number_picker(s.month_options, "月", "每年 月", s.yearly_month,
                             [](Number n) { return YearlyMonthSelected{n}; });
  auto day = number_picker(s.day_options, "日", "每年 日", s.yearly_month_day,
                           [](Number n) { return YearlyMonthDaySelected{n}; });
  return gui::column<Message>(
      {.width = gui::fill}, elements(gui::row<Message>({.spacing = 10, .width = gui::fill},
                                                       elements(label("每年"), std::move(month), label("月"),
                                                                std::move(day), label("日")))));
}

// No block when no repeat kind is chosen; the final return also covers a value outside the three
// listed kinds.
std::optional<El> repeat_block(const LoadedState& s) {
  if (!s.repeat_type) return std::nullopt;
  switch (*s.repeat_type) {
    case tasks::RepeatType::week:
      return weekly_block(s);
    case tasks::RepeatType::month:
      return monthly_block(s);
    case tasks::RepeatType::year:
      return yearly_block(s);
  }
  return std::nullopt;
}

El repeating_section(const LoadedState& s) {
  Els children;
  children.reserve(2);
  children.push_back(repeat_kind_row(s));
  // Without a block the section holds only the toggler-and-radio row.
  if (auto block = repeat_block(s)) children.push_back(std::move(*block));
  return gui::column<Message>({.spacing = 20, .width = gui::fill, .align_x = gui::Alignment::Center},
                              std::move(children));
}

// The execution date of a one-time task, read as a month and a day.
El exec_date_row(const LoadedState& s) {
  auto month = number_picker(s.month_options, "月", "执行日期：月", s.exec_month,
                             [](Number n) { return ExecMonthSelected{n}; });
  auto day = number_picker(s.day_options, "日", "执行日期：日", s.exec_month_day,
                           [](Number n) { return ExecMonthDaySelected{n}; });
  return gui::row<Message>(
      {.spacing = 20, .width = gui::fill},
      elements(label("执行日期："), std::move(month), label("月"), std::move(day), label("日")));
}

// The toggler gets a full-width row of its own, above the date row.
El one_time_section(const LoadedState& s) {
  return gui::column<Message>(
      {.spacing = 20, .width = gui::fill},
      elements(gui::row<Message>({.width = gui::fill}, elements(repeat_toggler(s))), exec_date_row(s)));
}

// Unlike the repeat toggler it has no fill width, so it sits at the left of the row the section
// gives it.
El reminder_toggler(const LoadedState& s) {
  return gui::toggler<Message>({.label = "定时提醒", .is_on = s.remind_enabled},
                               [](bool on) { return Message(ReminderToggled{on}); });
}

// The hour and minute pickers use their own option lists, with each unit label after its picker.
El reminder_time(const LoadedState& s) {
  auto hour = number_picker(s.hour_options, "小时", "定时提醒 时", s.remind_hour,
                            [](Number n) { return RemindHourSelected{n}; });
  auto minute = number_picker(s.minute_options, "分钟", "定时提醒 分", s.remind_minute,
                              [](Number n) { return RemindMinuteSelected{n}; });
  return gui::row<Message>({.spacing = 10, .height = 20, .align_y = gui::Alignment::Center},
                           elements(std::move(hour), label("时"), std::move(minute), label("分")));
}

El reminder_section(const LoadedState& s) {
  // With the reminder off only the toggler shows; turning it on adds the time pickers 104 to its
  // right.
  if (!s.remind_enabled) return gui::row<Message>({.width = gui::fill}, elements(reminder_toggler(s)));
  return gui::row<Message>({.spacing = 104, .align_y = gui::Alignment::Center},
                           elements(reminder_toggler(s), reminder_time(s)));
}

El buttons() {
  // Confirm sends AddTask, the same message Enter sends from the new-task input; cancel sends
  // CloseTaskEditor.
  return gui::row<Message>({.spacing = 20},
                           elements(page_button("取消", CloseTaskEditor{}), page_button("确定", AddTask{})));
}

}  // namespace

gui::Element<Message> task_editor_page(const LoadedState& state) {
  // The column is padded 80 on each side and its sections are 30 apart, all centred.
  auto column = gui::column<Message>(
      {.spacing = 30, .padding = 80, .width = gui::fill, .align_x = gui::Alignment::Center},
      elements(new_task_input(state.input_value),
               state.is_repeat ? repeating_section(state) : one_time_section(state), reminder_section(state),
               buttons()));
  // A fill width lets the frame's inner container span the window, while the padding keeps the
  // content in from the edges.
  return page_frame(std::move(column), gui::fill);
}

}  // namespace nelvi::app
