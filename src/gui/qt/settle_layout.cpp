#include "gui/qt/settle_layout.hpp"

#include <QCoreApplication>
#include <QEvent>

namespace nelvi::gui::qt {
namespace {

// Layouts that keep asking for another pass (a size that depends on itself)
// stop here; each pass of a settled page asks for none.
constexpr int max_passes = 16;

class LayoutRequestCount : public QObject {
 public:
  int seen = 0;

 protected:
  bool eventFilter(QObject*, QEvent* event) override {
    if (event->type() == QEvent::LayoutRequest) ++seen;
    return false;
  }
};

}  // namespace

void settle_layout() {
  auto* app = QCoreApplication::instance();
  if (!app) return;
  LayoutRequestCount count;
  app->installEventFilter(&count);
  for (int pass = 0; pass < max_passes; ++pass) {
    const int before = count.seen;
    QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
    if (count.seen == before) break;
  }
  app->removeEventFilter(&count);
}

}  // namespace nelvi::gui::qt
