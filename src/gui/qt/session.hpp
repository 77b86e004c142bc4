#pragma once

#include <QObject>
#include <any>
#include <deque>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "gui/program.hpp"
#include "gui/qt/applier.hpp"
#include "gui/qt/main_window.hpp"
#include "gui/runtime.hpp"

class QTimer;

namespace nelvi::gui::qt {

// One program in its window: boots it, feeds it messages one at a time in
// arrival order on the main thread, renders once per batch of messages and
// then starts the follow-up commands, jobs on the async runtime. A message from
// the user's input is a batch of its own, handled before the next input
// event reaches a widget.
class Session : public QObject {
  Q_OBJECT
 public:
  using ThemeHook = std::function<void(const Theme&)>;
  // `on_theme` installs a theme application-wide; by default `apply_theme`.
  Session(UntypedProgram program, Settings settings, ThemeHook on_theme = {});
  ~Session() override;

  // Runs the boot, renders the first tree, shows the window and starts the
  // boot's task. Once only.
  void start();
  // Queues a message; the queue is handled on the next turn of the loop.
  void send(std::any message);
  // Handles a message from a widget at once: update, render and the
  // follow-up commands are done when this returns. Sent while a message is
  // being handled, it waits its turn in the same pass.
  void handle(std::any message);

  MainWindow& window() { return *window_; }
  Applier& applier() { return *applier_; }
  int jobs_in_flight() const { return jobs_in_flight_; }
  bool closing() const { return closing_; }
  // How long a closed window waits for running jobs at most.
  static constexpr int close_wait_ms = 10'000;

 signals:
  // The window was closed and no job is left running (or the wait ran out).
  void finished();

 private:
  void drain();
  void rerender();
  void run(const UntypedCommand& task);
  void start_job(const command::Job& job);
  void job_done(std::optional<std::any> message);
  void close_requested();
  void finish_if_idle();

  UntypedProgram program_;
  Settings settings_;
  ThemeHook on_theme_;
  std::unique_ptr<MainWindow> window_;
  std::unique_ptr<Applier> applier_;
  std::deque<std::any> queue_;
  bool drain_scheduled_ = false;
  bool draining_ = false;
  bool started_ = false;
  bool closing_ = false;
  bool finished_ = false;
  int jobs_in_flight_ = 0;
  std::optional<Theme> theme_;
  std::unique_ptr<Runtime> runtime_;  // last: stopped first, before what its callbacks reach
};

}  // namespace nelvi::gui::qt
