#pragma once

#include <any>
#include <functional>

#include "gui/theme.hpp"

namespace nelvi::gui::qt {

// What building a widget needs besides its node: the theme for colour
// functions, the program's default text size and where messages go.
struct RenderContext {
  Theme theme = Theme::builtin(ThemeName::Light);
  float default_text_size = 16;
  std::function<void(std::any)> send = [](std::any) {};
};

}  // namespace nelvi::gui::qt
