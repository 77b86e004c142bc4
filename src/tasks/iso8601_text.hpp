#pragma once

#include <optional>
#include <string_view>

#include "tasks/timestamp.hpp"

namespace nelvi::tasks {

// An ISO 8601 date and time of day with a UTC offset, the whole text:
// a four-digit or signed six-digit year (-9999..9999); a calendar, ordinal
// or week date; the extended or the basic format, the time in the same
// format as the date; "T"; hh mm ss with an optional fraction after "." or
// ","; and "Z", ±hh or ±hhmm (±hh:mm in the extended format). The result
// holds the text's wall-clock reading and offset, the fraction rounded to
// the nearest nanosecond.
std::optional<Timestamp> timestamp_from_iso8601(std::string_view text);

}  // namespace nelvi::tasks
