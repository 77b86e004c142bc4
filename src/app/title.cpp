#include "app/title.hpp"

namespace nelvi::app {
namespace {

// The version is the title's own constant, not read from the settings.
constexpr const char* version = "0.1.1";

}  // namespace

std::string title(const AppState& state) {
  const auto* loaded = std::get_if<Loaded>(&state);
  // A failed save leaves the change unsaved, so the "*" stays until a save
  // succeeds.
  const bool change_waiting = loaded && (loaded->state.dirty || loaded->state.last_save_failed);
  return std::string("奈维待办清单") + (change_waiting ? "*" : "") + " - nelvi v" + version;
}

}  // namespace nelvi::app
