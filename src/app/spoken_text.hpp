#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace nelvi::app {

// `text` as a screen reader should say it inside a control's name: on one
// line, and cut after `max_characters` characters with "…", so a long
// description does not make a name that takes a minute to hear.
std::string spoken_excerpt(std::string_view text, std::size_t max_characters);

}  // namespace nelvi::app
