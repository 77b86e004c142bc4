#pragma once

#include "app/utc8_calendar.hpp"
#include "tasks/task.hpp"
#include "tasks/timestamp.hpp"

namespace nelvi::app {

// Whether `saved`, read as a date in its own offset, lies before `today`.
bool is_new_day(const tasks::Timestamp& saved, const CalendarDate& today);

// Whether a task falls due on `today` and so starts the day not completed.
bool due_today(const tasks::Task& task, const CalendarDate& today);

// On a new day, makes every task that falls due today not completed; it never
// marks a task completed and touches no other field.
void apply_daily_reset(tasks::TaskList& tasks, const tasks::Timestamp& saved, const CalendarDate& today);

}  // namespace nelvi::app
