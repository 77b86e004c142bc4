#pragma once

#include <QLineEdit>
#include <QStringList>

class QCompleter;
class QStringListModel;

namespace nelvi::gui::qt {

// A picker: a line edit showing the current choice. A click or the down
// arrow lists every option; typing, also through an input method, narrows
// the list to the options that contain the typed text, ignoring case. Only a
// choice from the list counts: leaving the field otherwise puts the current
// choice back. The list never takes the keyboard from the field.
class ComboPicker : public QLineEdit {
  Q_OBJECT
 public:
  explicit ComboPicker(QWidget* parent = nullptr);

  void set_options(const QStringList& options);
  void set_selected(const QString& selected);
  const QStringList& options() const { return options_; }
  QCompleter* list() const { return completer_; }

 signals:
  void typed(const QString& text);
  void chosen(int index);

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  void focusOutEvent(QFocusEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;

 private:
  void show_all();
  void open_list();

  QStringList options_;
  QString selected_;
  QStringListModel* model_;
  QCompleter* completer_;
  bool passing_on_ = false;  // a key the list hands back to the field
};

}  // namespace nelvi::gui::qt
