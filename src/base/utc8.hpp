#pragma once

#include <cstdint>

namespace nelvi::base {

// The application's calendar counts days at this fixed offset, whatever the
// machine's time zone.
inline constexpr std::int32_t utc8_offset_seconds = 8 * 3600;

}  // namespace nelvi::base
