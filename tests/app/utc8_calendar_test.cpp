/*
 * These tests check the calendar helpers that pin local time to UTC+8. utc8_now turns a system
 * clock instant into a Timestamp with an offset of 8 hours. to_utc8 re-expresses any Timestamp at
 * +8 and keeps the instant, even when the year moves past -9999 or 9999. date_of reads year,
 * month, day, day of year and weekday in the Timestamp's own offset. day_of_year and
 * last_day_of_month return nullopt for days that do not exist. LoadedState::initial takes the
 * editor choices from the date it is given.
 */
#include "app/utc8_calendar.hpp"

#include <gtest/gtest.h>

#include "app/app_state.hpp"

namespace nelvi::app {
namespace {

using namespace std::chrono;

// Builds an instant from civil UTC fields, with seconds optional.
system_clock::time_point utc(int y, unsigned m, unsigned d, int h, int min, int s = 0) {
  return sys_days{year{y} / month{m} / day{d}} + hours{h} + minutes{min} + seconds{s};
}

TEST(LocalTime, NowIsUtcShiftedToPlusEight) {
  struct Case {
    system_clock::time_point now;
    CalendarDate date;
  };
  // CalendarDate holds year, month, day, day of year and weekday. UTC 23:30 plus eight hours is
  // 07:30 the next day, in the next year. 15:59:59 stays on February 28, day 59, while 16:00
  // becomes 24:00, that is March 1, day 60. In a leap year the same instant gives February 29.
  const Case cases[] = {
      {utc(2024, 12, 31, 23, 30), {2025, 1, 1, 1, 2}},
      {utc(2025, 2, 28, 15, 59, 59), {2025, 2, 28, 59, 4}},
      {utc(2025, 2, 28, 16, 0), {2025, 3, 1, 60, 5}},
      {utc(2024, 2, 28, 16, 0), {2024, 2, 29, 60, 3}},
  };
  for (const auto& c : cases) {
    const auto t = utc8_now(c.now);
    EXPECT_EQ(t.offset_seconds, 8 * 3600);
    EXPECT_EQ(date_of(t), c.date) << t.to_string().value_or("");
  }
  EXPECT_EQ(utc8_now(utc(2024, 12, 31, 23, 30)).hour, 7);
}

TEST(LocalTime, ToUtc8KeepsTheInstant) {
  // Fields run year, month, day, hour, minute, second, then a sub-second part and the offset in
  // seconds. 23:30 at -5 is 04:30 UTC the next day, and 12:30 at +8.
  const tasks::Timestamp minus5{2025, 3, 1, 23, 30, 0, 42, -5 * 3600};
  const auto shifted = to_utc8(minus5);
  EXPECT_EQ(shifted, (tasks::Timestamp{2025, 3, 2, 12, 30, 0, 42, 8 * 3600}));
  EXPECT_EQ(shifted.instant(), minus5.instant());
  // The source keeps its own date, day 1, even though at +8 it is already day 2.
  EXPECT_EQ(date_of(minus5).day, 1) << "a date is taken in its own offset";

  const tasks::Timestamp already{2025, 3, 1, 8, 0, 0, 0, 8 * 3600};
  EXPECT_EQ(to_utc8(already), already);
}

TEST(LocalTime, ToUtc8IsExactInEveryYearATimestampHolds) {
  using T = tasks::Timestamp;
  constexpr std::int32_t h = 3600;
  struct Case {
    T from;
    T expected;
  };
  // Traced, 00:00 at +14 is 10:00 UTC the day before, 18:00 at +8, which moves year -9999 back to
  // -10000. 23:59:59 at -12 carries 9999 into 10000 the same way. 23:00 at -9:30 is 08:30 UTC,
  // 16:30 at +8, which crosses from year -1 into year 0. The sub-second part passes through each
  // time.
  const Case cases[] = {
      {{2300, 1, 1, 0, 0, 0, 0, 0}, {2300, 1, 1, 8, 0, 0, 0, 8 * h}},
      {{1600, 3, 1, 0, 0, 0, 500000000, 1 * h}, {1600, 3, 1, 7, 0, 0, 500000000, 8 * h}},
      {{2000, 2, 29, 20, 0, 0, 0, -5 * h}, {2000, 3, 1, 9, 0, 0, 0, 8 * h}},
      {{-9999, 1, 1, 0, 0, 0, 0, 14 * h}, {-10000, 12, 31, 18, 0, 0, 0, 8 * h}},
      {{9999, 12, 31, 23, 59, 59, 999999999, -12 * h}, {10000, 1, 1, 19, 59, 59, 999999999, 8 * h}},
      {{-1, 12, 31, 23, 0, 0, 7, -(9 * h + 30 * 60)}, {0, 1, 1, 16, 30, 0, 7, 8 * h}},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(to_utc8(c.from), c.expected)
        << c.from.to_string().value_or("") << " gave " << to_utc8(c.from).to_string().value_or("");
  }
}

TEST(LocalTime, WeekdayNumbers) {
  struct Case {
    int y;
    unsigned m, d;
    unsigned weekday;
  };
  // Weekday 0 is Monday: the Monday case gives 0, the Sunday case 6, and the Thursday and
  // Wednesday cases 3 and 2.
  const Case cases[] = {{2024, 1, 1, 0}, {2024, 1, 7, 6}, {1970, 1, 1, 3}, {2025, 1, 1, 2}};
  for (const auto& c : cases) {
    tasks::Timestamp t{c.y, static_cast<std::uint8_t>(c.m), static_cast<std::uint8_t>(c.d), 12, 0, 0, 0, 0};
    EXPECT_EQ(date_of(t).weekday, c.weekday) << c.y << "-" << c.m << "-" << c.d;
  }
}

TEST(LocalTime, DayOfYearAndMissingDays) {
  // 31 + 28 + 1 = 60 in a common year; a leap day makes it 61.
  EXPECT_EQ(day_of_year(2025, 3, 1), 60);
  EXPECT_EQ(day_of_year(2024, 3, 1), 61);
  EXPECT_EQ(day_of_year(2024, 12, 31), 366);
  EXPECT_EQ(day_of_year(2025, 2, 29), std::nullopt);
  EXPECT_EQ(day_of_year(2025, 4, 31), std::nullopt);
  EXPECT_EQ(last_day_of_month(2025, 2), 28u);
  EXPECT_EQ(last_day_of_month(2024, 2), 29u);
  EXPECT_EQ(last_day_of_month(2025, 4), 30u);
}

TEST(LocalTime, AllWeekdaysIsANewSetOfSeven) {
  auto a = all_weekdays();
  EXPECT_EQ(a.members(), (std::vector<std::uint8_t>{0, 1, 2, 3, 4, 5, 6}));
  a.erase(3);
  // Erasing from one result does not reach the next call, which again holds seven days.
  EXPECT_EQ(all_weekdays().size(), 7u);
}

TEST(LoadedStateInitial, EditorChoicesFromToday) {
  // The date is day 1 of month 1, so each editor day and month choice starts at 1.
  const auto s = LoadedState::initial({2025, 1, 1, 1, 2}, "/opt/nelvi/image/");
  EXPECT_EQ(s.monthly_day, 1);
  EXPECT_EQ(s.yearly_month, 1);
  EXPECT_EQ(s.exec_month_day, 1);
  EXPECT_TRUE(s.is_repeat);
  EXPECT_EQ(s.repeat_type, tasks::RepeatType::week);
  EXPECT_EQ(s.days_of_week, all_weekdays());
  EXPECT_TRUE(s.days_of_month.empty());
  EXPECT_EQ(s.hour_options.options().size(), 24u);
  EXPECT_EQ(s.minute_options.options().size(), 60u);
  EXPECT_EQ(s.day_options.options().front(), 1);
  EXPECT_EQ(s.day_options.options().back(), 31);
  EXPECT_EQ(s.month_options.options().size(), 12u);
  EXPECT_EQ(s.theme_options.options().size(), 4u);
  EXPECT_FALSE(s.dirty || s.saving || s.show_task_editor || s.show_theme_panel || s.show_donation_panel);
}

}  // namespace
}  // namespace nelvi::app
