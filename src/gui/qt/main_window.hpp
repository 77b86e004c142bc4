#pragma once

#include <QWidget>

namespace nelvi::gui::qt {

// The program's one window. A close request is handed to its owner, which
// may keep running hidden until the last save is done.
class MainWindow : public QWidget {
  Q_OBJECT
 public:
  explicit MainWindow(QWidget* parent = nullptr) : QWidget(parent) {}

 signals:
  void close_requested();

 protected:
  void closeEvent(QCloseEvent* event) override;
};

}  // namespace nelvi::gui::qt
