#include "app/title.hpp"

#include "base/version.hpp"

namespace nelvi::app {
namespace {

// The version comes from the build, not from the settings.
using base::version;

}  // namespace

std::string title(const AppState& state) {
  const auto* loaded = std::get_if<Loaded>(&state);
  // A failed save leaves the change unsaved, so the "*" stays until a save
  // succeeds.
  const bool change_waiting = loaded && (loaded->state.dirty || loaded->state.last_save_failed);
  return std::string("奈维待办清单") + (change_waiting ? "*" : "") + " - nelvi v" + version;
}

}  // namespace nelvi::app
