#pragma once

#include <cstdint>

#include "app/app_state.hpp"
#include "tasks/timestamp.hpp"

namespace nelvi::app {

// Day of the year of (year, month, day), with a day that the month lacks in
// that year (31 April, 30 February, 29 February in a common year) brought to
// the month's last day.
std::uint16_t day_of_year_within_month(std::int32_t year, unsigned month, unsigned day);

// Appends a task made from the new-task text and the editor's choices, dated
// in the year of `now`, then resets the per-task choices and closes the
// editor. An empty text adds nothing and changes nothing.
void add_task(LoadedState& state, const tasks::Timestamp& now);

}  // namespace nelvi::app
