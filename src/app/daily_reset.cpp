/*
 * Clears completion on tasks that fall due today, but only once the saved timestamp's date lies
 * before today. Without that check, a second run on the same day would undo the day's ticks.
 */
#include "app/daily_reset.hpp"

#include <tuple>

namespace nelvi::app {

bool is_new_day(const tasks::Timestamp& saved, const CalendarDate& today) {
  const CalendarDate saved_date = date_of(saved);
  // The (year, day of year) pairs are compared in order, so day 365 of 2023 comes before day 1 of
  // 2024. A saved date later than today gives false.
  return std::tuple(saved_date.year, saved_date.day_of_year) < std::tuple(today.year, today.day_of_year);
}

bool due_today(const tasks::Task& task, const CalendarDate& today) {
  const bool repeats_today = task.days_of_month.contains(today.day) ||
                             task.days_of_week.contains(today.weekday) ||
                             task.day_of_year == today.day_of_year;
  // exec_day matches even when the task does not repeat. The repeat sets count only when is_repeat
  // is true.
  return (task.is_repeat && repeats_today) || task.exec_day == today.day_of_year;
}

void apply_daily_reset(tasks::TaskList& tasks, const tasks::Timestamp& saved, const CalendarDate& today) {
  if (!is_new_day(saved, today)) return;
  for (auto& task : tasks)
    if (due_today(task, today)) task.completed = false;
}

}  // namespace nelvi::app
