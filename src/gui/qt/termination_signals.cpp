/*
 * Forwards termination signals to the Qt event loop through a socket pair: the handler writes one
 * byte, and a QSocketNotifier on the other end drains it and emits requested on the main thread.
 */
#include "gui/qt/termination_signals.hpp"

#include <fcntl.h>
#include <sys/socket.h>
#include <unistd.h>

#include <QSocketNotifier>
#include <csignal>

namespace nelvi::gui::qt {
namespace {

// File-scope because a signal handler gets no object; the handler writes to index 1 and the
// notifier reads index 0.
int signal_pipe[2] = {-1, -1};
constexpr int handled[] = {SIGTERM, SIGINT, SIGHUP};

// Only async-signal-safe work here: one byte into the pipe.
void on_signal(int) {
  const char byte = 1;
  [[maybe_unused]] auto written = ::write(signal_pipe[1], &byte, 1);
}

}  // namespace

TerminationSignals::TerminationSignals(QObject* parent) : QObject(parent) {
  // If the pair cannot be made, no notifier or handler is installed and the signals keep their
  // default action; non-blocking ends keep the write and the drain loop from stalling.
  if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0, signal_pipe) != 0) return;
  notifier_ = new QSocketNotifier(signal_pipe[0], QSocketNotifier::Read, this);
  connect(notifier_, &QSocketNotifier::activated, this, [this] {
    char buffer[16];
    // Reads until nothing is left, so a burst of bytes read together emits requested once.
    while (::read(signal_pipe[0], buffer, sizeof buffer) > 0) {
    }
    emit requested();
  });
  struct sigaction action = {};
  action.sa_handler = on_signal;
  sigemptyset(&action.sa_mask);
  // Interrupted system calls resume instead of failing.
  action.sa_flags = SA_RESTART;
  for (int s : handled) ::sigaction(s, &action, nullptr);
}

TerminationSignals::~TerminationSignals() {
  // Handlers are reset before the descriptors are closed.
  for (int s : handled) std::signal(s, SIG_DFL);
  delete notifier_;
  for (int& fd : signal_pipe) {
    if (fd >= 0) ::close(fd);
    fd = -1;
  }
}

}  // namespace nelvi::gui::qt
