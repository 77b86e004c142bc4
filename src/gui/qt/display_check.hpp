#pragma once

#include <optional>
#include <string>

namespace nelvi::gui::qt {

// Why no window system can be reached, judged from the environment and a
// trial connection to the X11 or Wayland socket; nothing when one can be, or
// when QT_QPA_PLATFORM names a platform that needs none (such as offscreen).
// Qt itself would abort the process instead of reporting.
std::optional<std::string> display_problem();

}  // namespace nelvi::gui::qt
