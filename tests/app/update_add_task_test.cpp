/*
 * Drives the update through add-task messages in a fake world. It checks what a new task takes
 * from the editor state, what the editor resets afterwards and which choices carry over. Each test
 * starts from a failed load, so the state holds the default choices for the fixed clock. It then
 * sends choice messages and AddTask through Driver and inspects the stored tasks and LoadedState.
 * Day numbers are checked through the update and directly through day_of_year_within_month, which
 * moves days a month lacks to its last day.
 */
#include <gtest/gtest.h>

#include "app/add_task.hpp"
#include "update_fixture.hpp"

namespace nelvi::app {
namespace {

using testing::Driver;
using testing::utc;
using Follow = std::vector<std::string>;

// Loaded on Wednesday 12 March 2025 (+08:00), day of the year 71.
Driver loaded_on_march_12() {
  Driver d;
  d.world.clock = utc(2025, 3, 12, 4, 0);
  // A failed load still leaves a Loaded state with the defaults, which is the simplest start for
  // these tests.
  d.load_failed();
  return d;
}

// Types the description and adds it. The result refers into the task vector, so a later add that
// grows the vector can invalidate it; copy it when adding again.
const tasks::Task& add(Driver& d, std::string description) {
  d.send(InputEdited{std::move(description)});
  d.send(AddTask{});
  return d.loaded().tasks.back();
}

TEST(AddTask, TheInitialChoicesMakeATaskForEveryWeekday) {
  Driver d = loaded_on_march_12();
  d.send(InputEdited{"buy milk"});
  // Settle first so no save is in flight; AddTask then starts its own save and reports it.
  d.settle();
  EXPECT_EQ(d.send(AddTask{}), (Follow{"focus new-task", "job save"}));
  ASSERT_EQ(d.loaded().tasks.size(), 1u);
  const auto& t = d.loaded().tasks[0];
  EXPECT_EQ(t.description, "buy milk");
  EXPECT_FALSE(t.completed);
  EXPECT_TRUE(t.is_repeat);
  EXPECT_EQ(t.repeat_type, tasks::RepeatType::week);
  // The default is weekly repetition on all seven weekdays.
  EXPECT_EQ(t.days_of_week, all_weekdays());
  // The monthly day defaults to the day of the load's date, 12, and is added to the new task's
  // month days.
  EXPECT_EQ(t.days_of_month, (tasks::DaySet{12}));
  // Both day-of-year fields come from the clock: 31 + 28 + 12 = 71.
  EXPECT_EQ(t.exec_day, 71);
  EXPECT_EQ(t.day_of_year, 71);
  EXPECT_EQ(t.remind_time, tasks::TimeOfDay{});
  EXPECT_EQ(t.limited_time, tasks::TimeOfDay{});
  EXPECT_EQ(t.edit_state, tasks::TaskEditState::Normal);
  // Byte 6's high nibble holds the UUID version, so 4 marks a random identifier.
  EXPECT_EQ(t.id.bytes[6] >> 4, 4) << "a version-4 identifier";
  EXPECT_TRUE(d.loaded().input_value.empty());
  const auto first_id = t.id;
  // Two adds must not share an identifier.
  EXPECT_NE(add(d, "second").id, first_id);
}

TEST(AddTask, AnEmptyInputAddsNothingAndKeepsTheEditorOpen) {
  Driver d = loaded_on_march_12();
  d.send(OpenTaskEditor{});
  d.send(MonthlyDaySelected{5});
  d.settle();
  // Even an empty input returns the focus and save follow-ups.
  EXPECT_EQ(d.send(AddTask{}), (Follow{"focus new-task", "job save"}));
  EXPECT_TRUE(d.loaded().tasks.empty());
  EXPECT_TRUE(d.loaded().show_task_editor);
  EXPECT_TRUE(d.loaded().days_of_month.empty()) << "the monthly day is added only with a task";
}

TEST(AddTask, ADescriptionOfSpacesIsAddedAsTyped) {
  Driver d = loaded_on_march_12();
  // Whitespace is not trimmed, so three spaces count as a non-empty description.
  EXPECT_EQ(add(d, "   ").description, "   ");
}

TEST(AddTask, MonthlyDaysAccumulateAndEachTaskKeepsItsOwnCopy) {
  Driver d = loaded_on_march_12();
  d.send(MonthlyDaySelected{5});
  add(d, "first");
  d.send(MonthlyDaySelected{10});
  // days_of_month keeps growing in the editor state and each add copies it, so the first task
  // keeps {5} while the second gets {5, 10}.
  add(d, "second");
  EXPECT_EQ(d.loaded().tasks[0].days_of_month, (tasks::DaySet{5}));
  EXPECT_EQ(d.loaded().tasks[1].days_of_month, (tasks::DaySet{5, 10}));
}

TEST(AddTask, AWeekdaySwitchedBackOnLeavesEveryDayOff) {
  Driver d = loaded_on_march_12();
  // Weekday numbers run from 0 for Monday, so Wednesday is 2. Turning one day off also clears
  // every_day.
  d.send(WednesdayToggled{false});
  EXPECT_FALSE(d.loaded().every_day);
  EXPECT_FALSE(d.loaded().wednesday);
  EXPECT_EQ(d.loaded().days_of_week, (tasks::DaySet{0, 1, 3, 4, 5, 6}));
  EXPECT_EQ(add(d, "not on wednesdays").days_of_week, (tasks::DaySet{0, 1, 3, 4, 5, 6}));

  d.send(WednesdayToggled{true});
  EXPECT_TRUE(d.loaded().wednesday);
  EXPECT_FALSE(d.loaded().every_day) << "all seven days on again, every_day still off";
  // The set is full again even though every_day stays false; the set is what a task copies, as the
  // add above shows.
  EXPECT_EQ(d.loaded().days_of_week, all_weekdays());
}

TEST(AddTask, EachWeekdayMessageNamesItsOwnNumber) {
  struct Case {
    Message off;
    std::uint8_t number;
    // A pointer to member lets one loop check the matching boolean field of LoadedState.
    bool LoadedState::*flag;
  };
  const Case cases[] = {
      {MondayToggled{false}, 0, &LoadedState::monday},
      {TuesdayToggled{false}, 1, &LoadedState::tuesday},
      {WednesdayToggled{false}, 2, &LoadedState::wednesday},
      {ThursdayToggled{false}, 3, &LoadedState::thursday},
      {FridayToggled{false}, 4, &LoadedState::friday},
      {SaturdayToggled{false}, 5, &LoadedState::saturday},
      {SundayToggled{false}, 6, &LoadedState::sunday},
  };
  for (const auto& c : cases) {
    // A fresh driver per case, so each starts from all seven days.
    Driver d = loaded_on_march_12();
    d.send(c.off);
    auto expected = all_weekdays();
    expected.erase(c.number);
    EXPECT_EQ(d.loaded().days_of_week, expected) << int(c.number);
    EXPECT_FALSE(d.loaded().*c.flag) << int(c.number);
  }
}

TEST(AddTask, EveryDayOffLeavesTheWeekdaysOnAndBackOnTicksThemAll) {
  Driver d = loaded_on_march_12();
  d.send(MondayToggled{false});
  // Turning every_day off does not clear the weekdays; Monday stays off only because it was turned
  // off before.
  d.send(EveryDayToggled{false});
  EXPECT_FALSE(d.loaded().monday);
  EXPECT_TRUE(d.loaded().tuesday);
  EXPECT_EQ(d.loaded().days_of_week, (tasks::DaySet{1, 2, 3, 4, 5, 6}));

  // Turning it back on sets all seven weekday flags and fills the set.
  d.send(EveryDayToggled{true});
  EXPECT_TRUE(d.loaded().every_day && d.loaded().monday);
  EXPECT_EQ(d.loaded().days_of_week, all_weekdays());
}

TEST(AddTask, OnlyThePerTaskChoicesAreReset) {
  Driver d = loaded_on_march_12();
  // Every editor choice is moved off its default, so the test can tell reset fields from carried
  // ones.
  const Message choices[] = {
      OpenTaskEditor{},         RepeatToggled{false},        RepeatTypeSelected{tasks::RepeatType::year},
      ReminderToggled{false},   RemindHourSelected{7},       RemindMinuteSelected{30},
      MondayToggled{false},     LastDayOfMonthToggled{true}, MonthlyDaySelected{5},
      YearlyMonthSelected{6},   YearlyMonthDaySelected{15},  ExecMonthSelected{7},
      ExecMonthDaySelected{20},
  };
  for (const auto& m : choices) d.send(m);
  const auto& t = add(d, "water the plants");
  EXPECT_FALSE(t.is_repeat);
  EXPECT_EQ(t.repeat_type, tasks::RepeatType::year);
  EXPECT_EQ(t.remind_time, (tasks::TimeOfDay{7, 30, 0, 0})) << "taken with the reminder off";
  // The yearly day is month 6 day 15 in a common year: 31 + 28 + 31 + 30 + 31 + 15 = 166.
  EXPECT_EQ(t.day_of_year, 31 + 28 + 31 + 30 + 31 + 15);
  // The exec day is month 7 day 20: 181 + 20 = 201.
  EXPECT_EQ(t.exec_day, 31 + 28 + 31 + 30 + 31 + 30 + 20);

  const auto& s = d.loaded();
  // Repeat, repeat type, reminder and its time, the editor flag and the input go back to their
  // defaults after an add.
  EXPECT_TRUE(s.is_repeat);
  EXPECT_EQ(s.repeat_type, tasks::RepeatType::week);
  EXPECT_FALSE(s.remind_enabled);
  EXPECT_EQ(s.remind_hour, 0);
  EXPECT_EQ(s.remind_minute, 0);
  EXPECT_FALSE(s.show_task_editor);
  EXPECT_TRUE(s.input_value.empty());
  // Carried over to the next task.
  EXPECT_FALSE(s.monday);
  EXPECT_FALSE(s.every_day);
  EXPECT_TRUE(s.last_day_of_month);
  EXPECT_EQ(s.monthly_day, 5);
  EXPECT_EQ(s.yearly_month, 6);
  EXPECT_EQ(s.yearly_month_day, 15);
  EXPECT_EQ(s.exec_month, 7);
  EXPECT_EQ(s.exec_month_day, 20);
  EXPECT_EQ(s.days_of_month, (tasks::DaySet{5}));
}

TEST(AddTask, TheYearIsTheOneOfTheMomentTheTaskIsAdded) {
  Driver d;
  // A leap year, so month 3 day 1 is 31 + 29 + 1 = 61.
  d.world.clock = utc(2024, 2, 10);
  d.load_failed();
  d.send(ExecMonthSelected{3});
  d.send(ExecMonthDaySelected{1});
  d.send(YearlyMonthSelected{3});
  d.send(YearlyMonthDaySelected{1});
  // Copied rather than bound by reference, because the next add may reallocate the task vector.
  const auto leap = add(d, "in a leap year");
  // The clock moves to a common year between adds, so the same month and day give 31 + 28 + 1 =
  // 60; the year is read at each add, not at load.
  d.world.clock = utc(2025, 1, 5);
  const auto common = add(d, "in a common year");
  EXPECT_EQ(leap.exec_day, 61);
  EXPECT_EQ(leap.day_of_year, 61);
  EXPECT_EQ(common.exec_day, 60);
  EXPECT_EQ(common.day_of_year, 60);
}

TEST(AddTask, ADayTheMonthLacksIsBroughtToItsLastDay) {
  struct Case {
    std::int32_t year;
    unsigned month, day;
    std::uint16_t expected;
  };
  const Case cases[] = {
      {2025, 4, 31, 120}, {2025, 2, 30, 59},   {2025, 2, 29, 59},   {2024, 2, 29, 60},
      {2024, 2, 31, 60},  {2025, 12, 31, 365}, {2024, 12, 31, 366}, {2025, 1, 1, 1},
  };
  // Day 31 of month 4 becomes day 30: 31 + 28 + 31 + 30 = 120. Day 29 or 30 of month 2 becomes 28
  // in a common year (59) and 29 in a leap year (60). The year's last day is 365 or 366.
  for (const auto& c : cases)
    EXPECT_EQ(day_of_year_within_month(c.year, c.month, c.day), c.expected)
        << c.year << "-" << c.month << "-" << c.day;

  Driver d = loaded_on_march_12();
  d.send(ExecMonthSelected{4});
  d.send(ExecMonthDaySelected{31});
  const auto& t = add(d, "end of April");
  EXPECT_EQ(t.exec_day, 120);
  EXPECT_EQ(d.loaded().exec_month_day, 31) << "the choice itself is left as chosen";
}

TEST(AddTask, ChoicesAreSetNotToggled) {
  Driver d = loaded_on_march_12();
  // Sending true twice leaves it true, because the message carries the new value rather than
  // flipping the current one.
  d.send(RepeatToggled{true});
  d.send(RepeatToggled{true});
  EXPECT_TRUE(d.loaded().is_repeat);
  d.send(ReminderToggled{true});
  d.send(ReminderToggled{true});
  EXPECT_TRUE(d.loaded().remind_enabled);
}

}  // namespace
}  // namespace nelvi::app
