#pragma once

#include <QObject>

class QSocketNotifier;

namespace nelvi::gui::qt {

// Turns SIGTERM, SIGINT and SIGHUP (a logout, a Ctrl+C, a closed terminal)
// into the `requested` signal on the main thread, so the program closes as
// it does for a close request: the last change is saved before it ends.
class TerminationSignals : public QObject {
  Q_OBJECT
 public:
  explicit TerminationSignals(QObject* parent = nullptr);
  ~TerminationSignals() override;

 signals:
  void requested();

 private:
  QSocketNotifier* notifier_ = nullptr;
};

}  // namespace nelvi::gui::qt
