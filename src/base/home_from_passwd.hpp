#pragma once

#include <optional>
#include <string>

namespace nelvi::base {

// The home directory the user database records for the real user id
// (getpwuid_r); nothing when the lookup fails or the entry's is empty.
std::optional<std::string> home_from_passwd();

}  // namespace nelvi::base
