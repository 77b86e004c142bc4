#include "settings/config_error.hpp"

namespace nelvi::settings {

std::string describe(const ConfigError& error) {
  std::string text = error.file.string();
  if (error.position) {
    text += ':' + std::to_string(error.position->line) + ':' + std::to_string(error.position->column);
  }
  text += ": ";
  if (!error.key.empty()) text += error.key + ": ";
  text += error.reason;
  return text;
}

}  // namespace nelvi::settings
