#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>

namespace nelvi::settings {

enum class ConfigErrorKind {
  Read,     // the file could not be opened or read, or is not UTF-8 text
  Syntax,   // the text is not a TOML document this program accepts
  Content,  // one of the five keys is missing or has an unusable value
};

// A line and column in the file, both counted from 1.
struct TextPosition {
  std::uint32_t line = 0;
  std::uint32_t column = 0;

  friend bool operator==(const TextPosition&, const TextPosition&) = default;
};

struct ConfigError {
  ConfigErrorKind kind = ConfigErrorKind::Read;
  std::filesystem::path file;
  std::optional<TextPosition> position;
  std::string key;     // the key concerned; set for Content only
  std::string reason;  // what is wrong, in a few words
};

// One line for a person: "<file>[:line:column]: [<key>: ]<reason>".
std::string describe(const ConfigError& error);

}  // namespace nelvi::settings
