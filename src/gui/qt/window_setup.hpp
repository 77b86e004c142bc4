#pragma once

#include "gui/program.hpp"

class QApplication;
class QWidget;

namespace nelvi::gui::qt {

// Application-wide settings: names, fonts loaded from memory, the default
// text size, antialiasing and the accessible roles of the program's widgets.
void setup_application(QApplication& app, const Settings& settings);
// Size, position, level, icon and decorations of the window, before it shows.
void setup_window(QWidget& window, const WindowSettings& settings);
// Shows the window as the settings ask (maximized or not); hidden when not visible.
void show_window(QWidget& window, const WindowSettings& settings);

}  // namespace nelvi::gui::qt
