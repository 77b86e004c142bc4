/*
 * Supplies the accessibility factory that Qt consults for each widget class. make_interface maps
 * the toggler, the picker and QRadioButton to interfaces with roles of their own and returns null
 * for every other class, so those keep Qt's own interfaces. install_accessible_roles registers the
 * factory at most once.
 */
#include "gui/qt/accessible_roles.hpp"

#include <QAbstractButton>
#include <QAccessibleWidget>
#include <QRadioButton>

#include "gui/qt/combo_picker.hpp"
#include "gui/qt/picker_accessible.hpp"
#include "gui/qt/toggler_switch.hpp"

namespace nelvi::gui::qt {
namespace {

// A checkable button under the given role, with one action that clicks it,
// as a mouse click does (a plain toggle would send no message from a radio
// button, which reports clicks).
class CheckableButtonAccessible : public QAccessibleWidget {
 public:
  CheckableButtonAccessible(QAbstractButton* button, QAccessible::Role role)
      : QAccessibleWidget(button, role) {}

  // The widget is the button handed to the constructor, so the cast holds.
  QAbstractButton* button() const { return static_cast<QAbstractButton*>(widget()); }

  QString text(QAccessible::Text t) const override {
    // Without an accessible name set, the button's visible text serves as its name.
    if (t == QAccessible::Name) {
      const QString name = button()->accessibleName();
      return name.isEmpty() ? button()->text() : name;
    }
    return QAccessibleWidget::text(t);
  }

  QAccessible::State state() const override {
    QAccessible::State s = QAccessibleWidget::state();
    s.checkable = true;
    s.checked = button()->isChecked();
    return s;
  }

  QStringList actionNames() const override {
    QStringList names;
    // The toggle action is offered only while the widget is enabled, and it is listed before the
    // base class's actions.
    if (widget()->isEnabled()) names << toggleAction();
    return names + QAccessibleWidget::actionNames();
  }

  void doAction(const QString& action) override {
    // Toggle and press both click; on a disabled button they do nothing and do not fall through to
    // the base class.
    if (action == toggleAction() || action == pressAction()) {
      if (widget()->isEnabled()) button()->click();
      return;
    }
    QAccessibleWidget::doAction(action);
  }
};

// Qt passes the class name, so classes are matched by name; a null result leaves the object to
// Qt's own interfaces.
QAccessibleInterface* make_interface(const QString& class_name, QObject* object) {
  if (class_name == QLatin1String(TogglerSwitch::staticMetaObject.className()))
    return new CheckableButtonAccessible(static_cast<TogglerSwitch*>(object), QAccessible::Button);
  if (class_name == QLatin1String(ComboPicker::staticMetaObject.className()))
    return new PickerAccessible(static_cast<ComboPicker*>(object));
  if (class_name == QLatin1String("QRadioButton"))
    return new CheckableButtonAccessible(static_cast<QRadioButton*>(object), QAccessible::RadioButton);
  return nullptr;
}

}  // namespace

void install_accessible_roles() {
  // The flag keeps the factory from being registered a second time.
  static bool installed = false;
  if (installed) return;
  installed = true;
  QAccessible::installFactory(make_interface);
}

}  // namespace nelvi::gui::qt
