#pragma once

#include <optional>
#include <string_view>

#include "tasks/uuid.hpp"

namespace nelvi::tasks {

// A UUID written as 32 hexadecimal digits, as the 36-character hyphenated
// form, that form in braces, or that form after "urn:uuid:". Digits may be
// of either case.
std::optional<Uuid> uuid_from_text(std::string_view text);

}  // namespace nelvi::tasks
