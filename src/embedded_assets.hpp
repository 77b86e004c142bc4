#pragma once

#include <cstdint>
#include <vector>

namespace nelvi {

// The artwork compiled into the program; nothing is read from disk for it.
std::vector<std::uint8_t> embedded_icon_png();
std::vector<std::uint8_t> embedded_icon_font();

}  // namespace nelvi
