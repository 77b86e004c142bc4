#include "gui/qt/run.hpp"

#include <QApplication>
#include <optional>

#include "gui/allocator.hpp"
#include "gui/qt/display_check.hpp"
#include "gui/qt/qt_message_log.hpp"
#include "gui/qt/session.hpp"
#include "gui/qt/termination_signals.hpp"
#include "gui/qt/window_setup.hpp"

namespace nelvi::gui::qt {

std::optional<std::string> run(UntypedProgram program, Settings settings) {
  if (auto problem = display_problem()) return problem;
  keep_freed_memory_for_reuse();
  static int argc = 1;
  static char name[] = "nelvi";
  static char* argv[] = {name, nullptr};
  // The X11 class and instance both read "nelvi".
  QCoreApplication::setApplicationName("nelvi");
  // Role colours of a button reach the texts inside it.
  QCoreApplication::setAttribute(Qt::AA_UseStyleSheetPropagationInWidgetStyles);
  log_qt_messages_escaped();  // main has done so already; other callers have not
  std::optional<FatalMessageEndsTheStart> starting(std::in_place);
  QApplication app(argc, argv);
  starting.reset();
  setup_application(app, settings);
  app.setQuitOnLastWindowClosed(false);

  Session session(std::move(program), std::move(settings));
  QObject::connect(&session, &Session::finished, &app, &QCoreApplication::quit, Qt::QueuedConnection);
  TerminationSignals termination;
  QObject::connect(&termination, &TerminationSignals::requested, &session.window(), &QWidget::close);
  session.start();
  app.exec();
  return std::nullopt;
}

}  // namespace nelvi::gui::qt
