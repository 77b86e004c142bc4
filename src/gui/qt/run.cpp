#include "gui/qt/run.hpp"

#include <unistd.h>

#include <QApplication>
#include <cstdio>

#include "gui/allocator.hpp"
#include "gui/qt/display_check.hpp"
#include "gui/qt/session.hpp"
#include "gui/qt/termination_signals.hpp"
#include "gui/qt/window_setup.hpp"
#include "gui/terminal_text.hpp"

namespace nelvi::gui::qt {
namespace {

QtMessageHandler previous_handler = nullptr;

// While the platform starts, a fatal Qt message (the window system went
// away between the check and the start, or refused the connection) ends the
// program with the "Error: " line rather than an abort and a core dump.
void fatal_to_error(QtMsgType type, const QMessageLogContext& context, const QString& text) {
  if (type == QtFatalMsg) {
    std::fprintf(stderr, "Error: %s\n", terminal_text(text.toStdString()).c_str());
    std::fflush(stderr);
    ::_exit(1);
  }
  if (previous_handler)
    previous_handler(type, context, text);
  else
    std::fprintf(stderr, "%s\n", text.toLocal8Bit().constData());
}

}  // namespace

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
  previous_handler = qInstallMessageHandler(fatal_to_error);
  QApplication app(argc, argv);
  qInstallMessageHandler(previous_handler);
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
