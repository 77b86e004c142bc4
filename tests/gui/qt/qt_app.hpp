#pragma once

#include <QApplication>

namespace nelvi::gui::qt::testing {

// The one QApplication of a test program, made on first use.
inline QApplication& qt_app() {
  static int argc = 1;
  static char name[] = "nelvi-tests";
  static char* argv[] = {name, nullptr};
  if (auto* app = qobject_cast<QApplication*>(QCoreApplication::instance())) return *app;
  QCoreApplication::setAttribute(Qt::AA_UseStyleSheetPropagationInWidgetStyles);
  // The tests' own input method (fake_input_method.hpp).
  qputenv("QT_IM_MODULE", "nelvi-fake");
  // Never destroyed: tearing Qt down among other static objects at exit
  // crashes in its input device list.
  return *new QApplication(argc, argv);
}

}  // namespace nelvi::gui::qt::testing
