#pragma once

#include <optional>
#include <string_view>

namespace nelvi::tasks {

// Which tasks the main page lists; Active means not completed.
enum class Filter { All, Active, Completed };

std::string_view stored_name(Filter);
std::optional<Filter> filter_from_str(std::string_view name);

}  // namespace nelvi::tasks
