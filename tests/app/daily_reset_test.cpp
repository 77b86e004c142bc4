/*
 * Checks the daily reset against one fixed Wednesday: which tasks due_today counts as due, when
 * is_new_day sees a new day from the saved timestamp, and how apply_daily_reset combines the two
 * to clear completion flags. Every date comes from testing::at through date_of, so all cases read
 * against the same calendar.
 */
#include "app/daily_reset.hpp"

#include <gtest/gtest.h>

#include "update_fixture.hpp"

namespace nelvi::app {
namespace {

using testing::at;

// Wednesday 12 March 2025: weekday 2, day 12, day of the year 71.
const CalendarDate wednesday = date_of(at(2025, 3, 12, 9, 0));

// The aggregate lists year, month, day, day of the year and weekday in that order; the cases below
// rely on weekday 2, day 12 and day of the year 71.
TEST(DailyReset, TodayIsWednesdayTheTwelfth) { EXPECT_EQ(wednesday, (CalendarDate{2025, 3, 12, 71, 2})); }

TEST(DailyReset, WhichTasksFallDueToday) {
  struct Case {
    const char* name;
    bool is_repeat;
    tasks::DaySet week, month;
    std::uint16_t day_of_year, exec_day;
    bool due;
  };
  // Read down the cases: a repeating task is due when its weekday set, day-of-month set or
  // day_of_year matches; exec_day equal to today's day of the year, 71, makes a task due whether
  // it repeats or not; a task that does not repeat ignores the day sets and day_of_year. A stored
  // weekday 7 matches no day.
  const Case cases[] = {
      {"weekday matches", true, {2}, {}, 0, 0, true},
      {"other weekdays", true, {0, 1, 3}, {}, 0, 0, false},
      {"day of the month matches", true, {}, {12}, 0, 0, true},
      {"other day of the month", true, {}, {11, 13}, 0, 0, false},
      {"day of the year matches", true, {}, {}, 71, 0, true},
      {"empty sets, other day of the year", true, {}, {}, 70, 0, false},
      {"not repeating: day sets ignored", false, {2}, {12}, 71, 0, false},
      {"not repeating: exec day matches", false, {}, {}, 0, 71, true},
      {"repeating: exec day matches alone", true, {}, {}, 0, 71, true},
      {"not repeating: other exec day", false, {2}, {12}, 71, 70, false},
      {"stored weekday 7 is no weekday", true, {7}, {}, 0, 0, false},
  };
  for (const auto& c : cases) {
    tasks::Task task;
    task.is_repeat = c.is_repeat;
    task.days_of_week = c.week;
    task.days_of_month = c.month;
    task.day_of_year = c.day_of_year;
    task.exec_day = c.exec_day;
    EXPECT_EQ(due_today(task, wednesday), c.due) << c.name;
  }
}

// repeat_type year does not narrow the check to the yearly rule: the weekday set alone still makes
// the task due.
TEST(DailyReset, RepeatTypeIsNotConsulted) {
  tasks::Task task;
  task.is_repeat = true;
  task.repeat_type = tasks::RepeatType::year;
  task.days_of_week = {2};
  EXPECT_TRUE(due_today(task, wednesday));
}

TEST(DailyReset, NewDayComparesTheSavedDateInItsOwnOffset) {
  struct Case {
    const char* name;
    tasks::Timestamp saved;
    tasks::Timestamp now;
    bool new_day;
  };
  // A new day needs the saved date to be strictly earlier than today, with the year compared as
  // well as the day number, so a later saved date, as after the clock is set back, is never new.
  // The saved timestamp's date is read in the offset it was written with, so 23:30 on 1 March at
  // -05:00 stays 1 March.
  const Case cases[] = {
      {"the evening before", at(2025, 3, 11, 23, 59), at(2025, 3, 12, 0, 1), true},
      {"earlier the same day", at(2025, 3, 12, 0, 0), at(2025, 3, 12, 23, 0), false},
      {"a later day: the clock was set back", at(2025, 3, 13, 8, 0), at(2025, 3, 12, 8, 0), false},
      {"across the end of the year", at(2024, 12, 31, 23, 0), at(2025, 1, 1, 7, 30), true},
      {"a later year with an earlier day number", at(2026, 1, 1, 0, 0), at(2025, 12, 31, 8, 0), false},
      {"1 March at -05:00 is 1 March", at(2025, 3, 1, 23, 30, -5), at(2025, 3, 2, 13, 0), true},
      {"same day in +08:00 but not as written", at(2025, 3, 2, 23, 30, -5), at(2025, 3, 3, 13, 0), true},
  };
  for (const auto& c : cases) EXPECT_EQ(is_new_day(c.saved, date_of(c.now)), c.new_day) << c.name;
}

TEST(DailyReset, ClearsOnlyDueTasksAndNeverCompletesOne) {
  tasks::TaskList list(3);
  list[0].is_repeat = true;  // due, completed
  list[0].days_of_week = {2};
  list[0].completed = true;
  list[1].completed = true;  // not due
  list[2].is_repeat = true;  // due, already not completed
  list[2].days_of_week = {2};
  auto expected = list;
  expected[0].completed = false;

  // Saved the evening before, so the reset runs: list[0] is due and loses its flag, list[1] is not
  // due and keeps it, list[2] is due and stays not completed.
  apply_daily_reset(list, at(2025, 3, 11, 20, 0), wednesday);
  EXPECT_EQ(list, expected);
}

TEST(DailyReset, SameDayLeavesEveryFlagAsStored) {
  tasks::TaskList list(1);
  list[0].is_repeat = true;
  list[0].days_of_week = {2};
  list[0].completed = true;
  const auto stored = list;
  // Saved at 06:00 the same day, so is_new_day is false and even the due, completed task keeps its
  // flag.
  apply_daily_reset(list, at(2025, 3, 12, 6, 0), wednesday);
  EXPECT_EQ(list, stored);
}

}  // namespace
}  // namespace nelvi::app
