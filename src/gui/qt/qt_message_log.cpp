/*
 * Routes Qt's messages through one handler that escapes each line for the terminal and writes it
 * to standard error. While a FatalMessageEndsTheStart lives, its constructor and destructor set
 * and clear a shared flag, and the handler then turns a fatal message into an "Error: " line and
 * exit status 1.
 */
#include "gui/qt/qt_message_log.hpp"

#include <unistd.h>

#include <QString>
#include <QtGlobal>
#include <atomic>
#include <cstdio>
#include <string>

#include "gui/terminal_text.hpp"

namespace nelvi::gui::qt {
namespace {

// Atomic because the handler may run on any thread while the main thread sets or clears it.
std::atomic<bool> starting{false};

void write_line(std::string line) {
  // The newline joins the text before the single fwrite, and the flush sends the line out at once.
  line += '\n';
  std::fwrite(line.data(), 1, line.size(), stderr);
  std::fflush(stderr);
}

// Qt calls this from any thread; one write is one line.
void write_escaped(QtMsgType type, const QMessageLogContext& context, const QString& text) {
  if (type == QtFatalMsg && starting.load()) {
    // The raw text goes out without Qt's format, and _exit skips atexit handlers and static
    // destructors.
    write_line("Error: " + terminal_text(text.toStdString()));
    ::_exit(1);
  }
  write_line(terminal_text(qFormatLogMessage(type, context, text).toStdString()));
}

}  // namespace

void log_qt_messages_escaped() { qInstallMessageHandler(write_escaped); }

FatalMessageEndsTheStart::FatalMessageEndsTheStart() { starting = true; }

FatalMessageEndsTheStart::~FatalMessageEndsTheStart() { starting = false; }

}  // namespace nelvi::gui::qt
