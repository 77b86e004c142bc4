#include "app/add_task.hpp"

#include <algorithm>

namespace nelvi::app {
namespace {

tasks::Task task_from_choices(const LoadedState& state, std::uint16_t exec_day, std::uint16_t day_of_year) {
  tasks::Task task;
  task.id = tasks::Uuid::new_v4();
  task.description = state.input_value;
  task.completed = false;
  task.is_repeat = state.is_repeat;
  task.repeat_type = state.repeat_type.value_or(tasks::RepeatType::week);
  // The reminder time is taken whether the reminder is switched on or not.
  task.remind_time = tasks::TimeOfDay{state.remind_hour, state.remind_minute, 0, 0};
  task.limited_time = tasks::TimeOfDay{};
  task.exec_day = exec_day;
  task.days_of_week = state.days_of_week;
  task.days_of_month = state.days_of_month;
  task.day_of_year = day_of_year;
  task.edit_state = tasks::TaskEditState::Normal;
  return task;
}

// The choices that belong to one task start again; the day sets, weekday
// flags and date choices carry over to the next.
void reset_per_task_choices(LoadedState& state) {
  state.input_value.clear();
  state.remind_enabled = false;
  state.remind_hour = 0;
  state.remind_minute = 0;
  state.is_repeat = true;
  state.repeat_type = tasks::RepeatType::week;
  state.show_task_editor = false;
}

}  // namespace

std::uint16_t day_of_year_within_month(std::int32_t year, unsigned month, unsigned day) {
  month = std::clamp(month, 1u, 12u);
  day = std::clamp(day, 1u, last_day_of_month(year, month));
  return day_of_year(year, month, day).value_or(1);
}

void add_task(LoadedState& state, const tasks::Timestamp& now) {
  if (state.input_value.empty()) return;
  const std::uint16_t exec_day = day_of_year_within_month(now.year, state.exec_month, state.exec_month_day);
  const std::uint16_t yearly_day =
      day_of_year_within_month(now.year, state.yearly_month, state.yearly_month_day);
  state.days_of_month.insert(state.monthly_day);
  state.tasks.push_back(task_from_choices(state, exec_day, yearly_day));
  reset_per_task_choices(state);
}

}  // namespace nelvi::app
