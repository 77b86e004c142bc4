/*
 * Hands every close attempt to the owner as close_requested and keeps the window open.
 */
#include "gui/qt/main_window.hpp"

#include <QCloseEvent>

namespace nelvi::gui::qt {

void MainWindow::closeEvent(QCloseEvent* event) {
  event->ignore();
  emit close_requested();
}

}  // namespace nelvi::gui::qt
