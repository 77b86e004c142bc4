#pragma once

#include <cstddef>
#include <filesystem>
#include <string>
#include <variant>

#include "settings/config_error.hpp"

namespace nelvi::settings {

// A configuration file has no reason to be large; a cap keeps a stray huge
// file from being pulled into memory.
inline constexpr std::size_t max_config_file_size = std::size_t{1} << 20;

// The whole file as UTF-8 text without a leading byte-order mark, or a read
// error. The file is opened once and closed before returning.
std::variant<std::string, ConfigError> read_config_text(const std::filesystem::path& file);

}  // namespace nelvi::settings
