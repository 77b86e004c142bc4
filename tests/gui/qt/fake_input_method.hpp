#pragma once

#include <qpa/qplatforminputcontext.h>

#include <QPointer>
#include <QString>

namespace nelvi::gui::qt::testing {

// The test programs' input method, made to behave as fcitx5's Qt module does
// where it matters: the composition is shown to the focused object as a
// preedit; a reset (a line edit's text replaced) or a move of the focus to
// another object commits the preedit as it stands to the object that had it.
class FakeInputMethod : public QPlatformInputContext {
 public:
  // The one of the test program: Qt makes it, for QT_IM_MODULE "nelvi-fake",
  // which qt_app() sets.
  static FakeInputMethod& instance();

  bool isValid() const override { return true; }
  void reset() override;
  void setFocusObject(QObject* object) override;

  // The user's typing: the composition so far, then the text chosen for it.
  void compose(const QString& preedit);
  void commit(const QString& text);
  const QString& preedit() const { return preedit_; }

 private:
  void send(const QString& preedit, const QString& commit);
  void commit_preedit();

  QPointer<QObject> holder_;  // the object the preedit is shown in
  QString preedit_;
};

}  // namespace nelvi::gui::qt::testing
