#include "gui/qt/session.hpp"

#include <QApplication>
#include <QTimer>

#include "gui/job.hpp"
#include "gui/qt/style.hpp"
#include "gui/qt/window_setup.hpp"

namespace nelvi::gui::qt {
namespace {

// A job that fails yields no message, but still counts as done.
asio::awaitable<std::optional<std::any>> guarded(
    std::function<asio::awaitable<std::any>(asio::any_io_executor)> run, asio::any_io_executor blocking) {
  try {
    co_return co_await run(std::move(blocking));
  } catch (...) {
    co_return std::nullopt;
  }
}

}  // namespace

Session::Session(UntypedProgram program, Settings settings, ThemeHook on_theme)
    : program_(std::move(program)),
      settings_(std::move(settings)),
      on_theme_(on_theme ? std::move(on_theme) : ThemeHook([](const Theme& t) {
        if (auto* app = qobject_cast<QApplication*>(QCoreApplication::instance())) apply_theme(*app, t);
      })),
      window_(std::make_unique<MainWindow>()),
      runtime_(std::make_unique<Runtime>()) {
  RenderContext context;
  context.default_text_size = settings_.default_text_size;
  // Qt delivers the input events it holds one after another, with no
  // posted event between them: the next key must meet the widgets as this
  // message leaves them, not as they were before it.
  context.send = [this](std::any message) { handle(std::move(message)); };
  applier_ = std::make_unique<Applier>(*window_, std::move(context));
  setup_window(*window_, settings_.window);
  connect(window_.get(), &MainWindow::close_requested, this, &Session::close_requested);
}

Session::~Session() {
  runtime_.reset();  // no job callback runs past this point
  applier_.reset();
}

void Session::start() {
  if (started_) return;
  started_ = true;
  UntypedCommand first = program_.boot();
  rerender();
  show_window(*window_, settings_.window);
  run(first);
}

void Session::send(std::any message) {
  queue_.push_back(std::move(message));
  if (drain_scheduled_) return;
  drain_scheduled_ = true;
  QMetaObject::invokeMethod(this, &Session::drain, Qt::QueuedConnection);
}

void Session::handle(std::any message) {
  queue_.push_back(std::move(message));
  drain();
}

void Session::drain() {
  drain_scheduled_ = false;
  // A message sent by a render or a task comes back here: the running pass
  // takes it next, in order.
  if (draining_) return;
  draining_ = true;
  bool handled = false;
  while (!queue_.empty()) {
    std::vector<UntypedCommand> tasks;
    while (!queue_.empty()) {
      std::any message = std::move(queue_.front());
      queue_.pop_front();
      tasks.push_back(program_.update(std::move(message)));
    }
    rerender();
    // Widget operations act on the tree just rebuilt.
    for (const auto& task : tasks) run(task);
    handled = true;
  }
  draining_ = false;
  if (handled) finish_if_idle();
}

void Session::rerender() {
  applier_->render(program_.view());
  const QString title = QString::fromStdString(program_.title());
  if (window_->windowTitle() != title) window_->setWindowTitle(title);
  Theme theme = program_.theme();
  if (!theme_ || !(*theme_ == theme)) {
    theme_ = theme;
    on_theme_(theme);
    applier_->set_theme(theme);
  }
}

void Session::run(const UntypedCommand& task) {
  std::visit(
      [this](const auto& t) {
        using T = std::decay_t<decltype(t)>;
        if constexpr (std::is_same_v<T, command::Focus>)
          applier_->focus(t.id);
        else if constexpr (std::is_same_v<T, command::SelectAll>)
          applier_->select_all(t.id);
        else if constexpr (std::is_same_v<T, command::Batch>)
          for (const auto& part : t.parts) run(part);
        else if constexpr (std::is_same_v<T, command::Job>)
          start_job(t);
      },
      task.kind);
}

void Session::start_job(const command::Job& job) {
  if (!job.run || !job.run->start) return;
  ++jobs_in_flight_;
  runtime_->spawn<std::optional<std::any>>(
      guarded(job.run->start, runtime_->blocking()), [this](std::optional<std::any> message) {
        QMetaObject::invokeMethod(
            this, [this, message = std::move(message)]() mutable { job_done(std::move(message)); },
            Qt::QueuedConnection);
      });
}

void Session::job_done(std::optional<std::any> message) {
  --jobs_in_flight_;
  if (message)
    send(std::move(*message));
  else
    finish_if_idle();
}

void Session::close_requested() {
  if (closing_) return;
  closing_ = true;
  // A save may be running or about to start: keep going unseen until the
  // last one has reported.
  window_->hide();
  // The program may have work of its own to start on a close (a save to try
  // once more): its message is handled, and what it starts waited for, as
  // any other.
  if (program_.close_message) send(*program_.close_message);
  QTimer::singleShot(close_wait_ms, this, [this] {
    if (!finished_) {
      finished_ = true;
      emit finished();
    }
  });
  finish_if_idle();
}

void Session::finish_if_idle() {
  if (!closing_ || finished_ || jobs_in_flight_ > 0 || !queue_.empty()) return;
  finished_ = true;
  emit finished();
}

}  // namespace nelvi::gui::qt
