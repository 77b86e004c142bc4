#pragma once

#include <toml++/toml.h>

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <variant>

namespace nelvi::settings {

// A value converted for one field, or why it cannot be.
template <typename T>
using Converted = std::variant<T, std::string>;

Converted<std::filesystem::path> path_value(const toml::node& node);
Converted<std::uint64_t> unsigned_value(const toml::node& node, std::uint64_t max);
Converted<bool> bool_value(const toml::node& node);

}  // namespace nelvi::settings
