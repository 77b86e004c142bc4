#pragma once

namespace nelvi::gui::qt {

// Sends every message of Qt and its plugins to standard error as the
// program's own lines go: one line each, in Qt's format, through
// `terminal_text`, so a line break or escape sequence in a path that Qt
// quotes reaches the terminal escaped. Installed first thing at start-up,
// before any Qt call can warn.
void log_qt_messages_escaped();

// While one lives, a fatal Qt message ends the program with the "Error: "
// line and exit status 1 rather than an abort and a core dump: the window
// system went away between the check and the start, or refused the
// connection.
class FatalMessageEndsTheStart {
 public:
  FatalMessageEndsTheStart();
  ~FatalMessageEndsTheStart();
  FatalMessageEndsTheStart(const FatalMessageEndsTheStart&) = delete;
  FatalMessageEndsTheStart& operator=(const FatalMessageEndsTheStart&) = delete;
};

}  // namespace nelvi::gui::qt
