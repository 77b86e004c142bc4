#pragma once

#include <optional>
#include <string_view>

namespace nelvi::tasks {

enum class RepeatType { week, month, year };

std::string_view stored_name(RepeatType);
// The variant whose stored name is exactly `name`, case included.
std::optional<RepeatType> repeat_type_from_str(std::string_view name);

}  // namespace nelvi::tasks
