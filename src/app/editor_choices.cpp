/*
 * Applies each task-editor message to LoadedState and keeps two views of the weekdays in step: the
 * seven bool flags that the checkboxes show, and the days_of_week set that add_task copies into a
 * new task. Weekday messages go through set_weekday by index. The other messages each set one
 * field. Clearing any weekday switches every_day off, but switching a weekday back on never turns
 * every_day back on.
 */
#include "app/editor_choices.hpp"

#include <array>

namespace nelvi::app {
namespace {

using WeekdayFlag = bool LoadedState::*;

// Weekday flags in weekday-number order, 0 = Monday.
constexpr std::array<WeekdayFlag, 7> weekday_flags{
    &LoadedState::monday, &LoadedState::tuesday,  &LoadedState::wednesday, &LoadedState::thursday,
    &LoadedState::friday, &LoadedState::saturday, &LoadedState::sunday,
};

// Switching a day on keeps `every_day` as it is; switching one off means the
// task no longer repeats every day.
void set_weekday(LoadedState& state, std::uint8_t weekday, bool on) {
  // Goes through a pointer to member indexed by weekday number, so the weekday must be below 7.
  state.*weekday_flags[weekday] = on;
  if (on) {
    state.days_of_week.insert(weekday);
  } else {
    state.every_day = false;
    state.days_of_week.erase(weekday);
  }
}

}  // namespace

void apply_editor_choice(LoadedState& s, const RepeatToggled& m) { s.is_repeat = m.on; }
void apply_editor_choice(LoadedState& s, const RepeatTypeSelected& m) { s.repeat_type = m.type; }

// Clearing "every day" leaves the weekdays as they are.
void apply_editor_choice(LoadedState& s, const EveryDayToggled& m) {
  s.every_day = m.on;
  if (!m.on) return;
  // The numbers 0 to 6 here are the same indexes that set_weekday uses, so the flags and the set
  // stay matched.
  for (std::uint8_t day = 0; day < weekday_flags.size(); ++day) {
    s.*weekday_flags[day] = true;
    s.days_of_week.insert(day);
  }
}

// Monday is 0 and Sunday is 6, the same order as weekday_flags.
void apply_editor_choice(LoadedState& s, const MondayToggled& m) { set_weekday(s, 0, m.on); }
void apply_editor_choice(LoadedState& s, const TuesdayToggled& m) { set_weekday(s, 1, m.on); }
void apply_editor_choice(LoadedState& s, const WednesdayToggled& m) { set_weekday(s, 2, m.on); }
void apply_editor_choice(LoadedState& s, const ThursdayToggled& m) { set_weekday(s, 3, m.on); }
void apply_editor_choice(LoadedState& s, const FridayToggled& m) { set_weekday(s, 4, m.on); }
void apply_editor_choice(LoadedState& s, const SaturdayToggled& m) { set_weekday(s, 5, m.on); }
void apply_editor_choice(LoadedState& s, const SundayToggled& m) { set_weekday(s, 6, m.on); }

void apply_editor_choice(LoadedState& s, const LastDayOfMonthToggled& m) { s.last_day_of_month = m.on; }
// Only stores the day. add_task inserts it into days_of_month when the task is added.
void apply_editor_choice(LoadedState& s, const MonthlyDaySelected& m) { s.monthly_day = m.day; }
void apply_editor_choice(LoadedState& s, const YearlyMonthSelected& m) { s.yearly_month = m.month; }
void apply_editor_choice(LoadedState& s, const YearlyMonthDaySelected& m) { s.yearly_month_day = m.day; }
// Any month and day are stored as they come. add_task later clamps them to a real date in the
// current year.
void apply_editor_choice(LoadedState& s, const ExecMonthSelected& m) { s.exec_month = m.month; }
void apply_editor_choice(LoadedState& s, const ExecMonthDaySelected& m) { s.exec_month_day = m.day; }
void apply_editor_choice(LoadedState& s, const ReminderToggled& m) { s.remind_enabled = m.on; }
void apply_editor_choice(LoadedState& s, const RemindHourSelected& m) { s.remind_hour = m.hour; }
void apply_editor_choice(LoadedState& s, const RemindMinuteSelected& m) { s.remind_minute = m.minute; }

}  // namespace nelvi::app
