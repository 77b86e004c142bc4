#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <variant>

#include "app/utc8_calendar.hpp"
#include "gui/combo_state.hpp"
#include "tasks/filter.hpp"
#include "tasks/frozen_tasks.hpp"
#include "tasks/repeat_type.hpp"
#include "tasks/task.hpp"
#include "tasks/theme_choice.hpp"

namespace nelvi::app {

// The application once the data file has been read.
struct LoadedState {
  // Content that the data file also holds.
  std::string input_value;
  tasks::TaskList tasks;
  tasks::Filter filter = tasks::Filter::All;
  tasks::ThemeChoice selected_theme = tasks::ThemeChoice::Light;

  // Changes whenever the task list may have changed, so the view can tell
  // an unchanged list without walking it. Not saved.
  std::uint64_t tasks_revision = 0;
  // The task list as the last save took it, shared by the saves for as long
  // as the list stays equal to it. Not saved as such.
  std::shared_ptr<const tasks::FrozenTasks> frozen_tasks;

  // Pages and saving.
  bool show_task_editor = false;
  bool show_theme_panel = false;
  bool show_donation_panel = false;
  bool dirty = false;
  bool saving = false;
  // The load failed on a file that is on disk: the next save sets it aside
  // first, so it is never silently replaced.
  bool set_aside_pending = false;
  // The last save that reported failed: the title keeps its "*" until one
  // succeeds, and the failure has been reported once.
  bool last_save_failed = false;
  // The window was closed: saves no longer pause, and a failed save gets
  // one more try (`close_retry_used`) before the program ends.
  bool closing = false;
  bool close_retry_used = false;

  // The task editor's choices, copied into each new task.
  bool is_repeat = true;
  std::optional<tasks::RepeatType> repeat_type = tasks::RepeatType::week;
  bool every_day = true;
  bool monday = true, tuesday = true, wednesday = true, thursday = true, friday = true, saturday = true,
       sunday = true;
  tasks::DaySet days_of_week = all_weekdays();
  bool last_day_of_month = false;
  std::uint8_t monthly_day = 1;
  tasks::DaySet days_of_month;
  std::uint8_t yearly_month = 1;
  std::uint8_t yearly_month_day = 1;
  std::uint8_t exec_month = 1;
  std::uint8_t exec_month_day = 1;
  bool remind_enabled = false;
  std::uint8_t remind_hour = 0;
  std::uint8_t remind_minute = 0;

  // The pickers' option lists and typed text.
  gui::ComboState<std::uint8_t> hour_options{number_range(0, 23)};
  gui::ComboState<std::uint8_t> minute_options{number_range(0, 59)};
  gui::ComboState<std::uint8_t> day_options{number_range(1, 31)};
  gui::ComboState<std::uint8_t> month_options{number_range(1, 12)};
  gui::ComboState<tasks::ThemeChoice> theme_options{
      std::vector<tasks::ThemeChoice>(tasks::all_theme_choices.begin(), tasks::all_theme_choices.end())};

  // Where the donation page's images are.
  std::string image_dir;

  // Every field at its initial value, with the date choices from `today`.
  static LoadedState initial(const CalendarDate& today, std::string image_dir);

 private:
  static std::vector<std::uint8_t> number_range(unsigned first, unsigned last) {
    std::vector<std::uint8_t> out;
    for (unsigned n = first; n <= last; ++n) out.push_back(static_cast<std::uint8_t>(n));
    return out;
  }
};

struct Loading {};
struct Loaded {
  LoadedState state;
};

// Loading until the data file has been read, then Loaded for the rest of the run.
using AppState = std::variant<Loading, Loaded>;

}  // namespace nelvi::app
