#pragma once

#include <optional>
#include <string_view>

#include "tasks/time_of_day.hpp"

namespace nelvi::tasks {

// "hh:mm:ss.f" with a fraction of 1 to 32 digits; the first nine give the
// nanosecond, the rest are read and dropped.
std::optional<TimeOfDay> time_of_day_from_text(std::string_view text);

}  // namespace nelvi::tasks
