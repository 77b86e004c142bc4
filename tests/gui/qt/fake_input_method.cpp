// Built into the test program as a static plugin.
#define QT_STATICPLUGIN

#include "fake_input_method.hpp"

#include <qpa/qplatforminputcontextplugin_p.h>

#include <QCoreApplication>
#include <QGuiApplication>
#include <QInputMethodEvent>
#include <QtPlugin>

namespace nelvi::gui::qt::testing {
namespace {
// The context that create last made; instance() asserts it is set, so instance() works only once
// Qt has asked the plugin for a context.
FakeInputMethod* made = nullptr;
}  // namespace

class FakeInputMethodPlugin : public QPlatformInputContextPlugin {
  Q_OBJECT
  Q_PLUGIN_METADATA(IID QPlatformInputContextFactoryInterface_iid FILE "fake_input_method.json")
 public:
  QPlatformInputContext* create(const QString& key, const QStringList&) override {
    // Only the key "nelvi-fake" yields a context; any other key returns null and leaves made as it
    // was.
    if (key != QLatin1String("nelvi-fake")) return nullptr;
    made = new FakeInputMethod;
    return made;
  }
};

FakeInputMethod& FakeInputMethod::instance() {
  Q_ASSERT(made);
  return *made;
}

void FakeInputMethod::reset() { commit_preedit(); }

void FakeInputMethod::setFocusObject(QObject* object) {
  // When the focus moves to a different object, an open preedit is committed into holder_, which
  // is still the object that showed it; the object receiving the focus gets nothing. A focus
  // change back to holder_ keeps the composition open.
  if (object != holder_) commit_preedit();
}

void FakeInputMethod::compose(const QString& preedit) {
  holder_ = QGuiApplication::focusObject();
  preedit_ = preedit;
  send(preedit, {});
}

void FakeInputMethod::commit(const QString& text) {
  holder_ = QGuiApplication::focusObject();
  preedit_.clear();
  send({}, text);
}

void FakeInputMethod::send(const QString& preedit, const QString& commit) {
  // holder_ is a QPointer, so once the object it tracked is destroyed it reads null and nothing is
  // sent.
  if (!holder_) return;
  QInputMethodEvent event(preedit, {});
  event.setCommitString(commit);
  QCoreApplication::sendEvent(holder_, &event);
}

void FakeInputMethod::commit_preedit() {
  if (preedit_.isEmpty()) return;
  // Copied and cleared before sending, so a reset() reached while the receiver handles the commit
  // finds preedit_ empty and does not commit the same text twice.
  const QString text = preedit_;
  preedit_.clear();
  send({}, text);
}

}  // namespace nelvi::gui::qt::testing

Q_IMPORT_PLUGIN(FakeInputMethodPlugin)

#include "fake_input_method.moc"
