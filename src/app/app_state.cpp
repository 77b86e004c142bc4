/*
 * Builds the first loaded state from the struct's defaults, with every month-day and month choice
 * taken from today's date.
 */
#include "app/app_state.hpp"

namespace nelvi::app {

LoadedState LoadedState::initial(const CalendarDate& today, std::string image_dir) {
  LoadedState s;
  s.monthly_day = today.day;
  s.yearly_month_day = today.day;
  s.exec_month_day = today.day;
  s.yearly_month = today.month;
  s.exec_month = today.month;
  s.image_dir = std::move(image_dir);
  return s;
}

}  // namespace nelvi::app
