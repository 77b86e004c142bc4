#include "gui/qt/combo_picker.hpp"

#include <QAbstractItemView>
#include <QAbstractProxyModel>
#include <QApplication>
#include <QCompleter>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QStringListModel>
#include <QTimer>

namespace nelvi::gui::qt {

ComboPicker::ComboPicker(QWidget* parent)
    : QLineEdit(parent), model_(new QStringListModel(this)), completer_(new QCompleter(model_, this)) {
  completer_->setCaseSensitivity(Qt::CaseInsensitive);
  completer_->setFilterMode(Qt::MatchContains);
  completer_->setCompletionMode(QCompleter::PopupCompletion);
  completer_->setMaxVisibleItems(8);
  setCompleter(completer_);
  // As a popup window the list would take the keyboard and with it the
  // input method, which keeps a context per window: a composition begun
  // while the list shows would end raw in the field when the list closes,
  // and the list's own context starts with the input method off. As a tool
  // tip it takes neither; the field hands it the keys and closes it.
  completer_->popup()->setWindowFlags(Qt::ToolTip);
  completer_->popup()->installEventFilter(this);
  installEventFilter(this);  // asked before the completer, which holds back a focus-out
  connect(this, &QLineEdit::textEdited, this, [this](const QString& text) {
    if (completer_->completionMode() != QCompleter::PopupCompletion) {
      completer_->setCompletionMode(QCompleter::PopupCompletion);
      completer_->setCompletionPrefix(text);
      completer_->complete();
    }
    emit typed(text);
  });
  connect(completer_, qOverload<const QModelIndex&>(&QCompleter::activated), this,
          [this](const QModelIndex& index) {
            const auto* proxy = qobject_cast<const QAbstractProxyModel*>(index.model());
            const int row = proxy ? proxy->mapToSource(index).row() : index.row();
            if (row >= 0 && row < options_.size()) emit chosen(row);
          });
}

void ComboPicker::set_options(const QStringList& options) {
  if (options == options_) return;
  options_ = options;
  model_->setStringList(options_);
}

void ComboPicker::set_selected(const QString& selected) {
  selected_ = selected;
  if (!hasFocus() && text() != selected_) setText(selected_);
}

// Every option, whatever the field shows; typing narrows the list again.
void ComboPicker::show_all() {
  completer_->setCompletionMode(QCompleter::UnfilteredPopupCompletion);
  completer_->setCompletionPrefix(QString());
  completer_->complete();
}

// The list closes where a popup would close by itself: when the field loses
// the focus (the list never has it), and on a press anywhere else, which the
// whole application is watched for while the list shows.
bool ComboPicker::eventFilter(QObject* watched, QEvent* event) {
  QWidget* popup = completer_->popup();
  if (watched == popup && event->type() == QEvent::Show) qApp->installEventFilter(this);
  if (watched == popup && event->type() == QEvent::Hide) qApp->removeEventFilter(this);
  if (watched == this && event->type() == QEvent::FocusOut) popup->hide();
  if (event->type() == QEvent::MouseButtonPress && popup->isVisible()) {
    auto* target = qobject_cast<QWidget*>(watched);
    if (target && target != this && target != popup && !popup->isAncestorOf(target)) popup->hide();
  }
  return QLineEdit::eventFilter(watched, event);
}

// The list opens at the user's request only: a click, or the down arrow.
// Qt moves the focus here by itself when the focused widget goes away (a
// page change), with the same reason as a Tab press, so focus alone opens
// nothing; an open list would also swallow the next click elsewhere.
//
// While the list shows, it sees each key first, as a popup list would, and
// hands back to the field the keys it does not use.
void ComboPicker::keyPressEvent(QKeyEvent* event) {
  if (completer_->popup()->isVisible() && !passing_on_) {
    passing_on_ = true;
    QCoreApplication::sendEvent(completer_->popup(), event);
    passing_on_ = false;
    return;
  }
  if (event->key() == Qt::Key_Down && !completer_->popup()->isVisible()) {
    open_list();
    return;
  }
  QLineEdit::keyPressEvent(event);
}

// A click opens the list, also when the picker had the focus already. It
// waits for the release, which would otherwise land on the fresh popup and
// close it.
void ComboPicker::mouseReleaseEvent(QMouseEvent* event) {
  QLineEdit::mouseReleaseEvent(event);
  if (event->button() == Qt::LeftButton && !completer_->popup()->isVisible()) open_list();
}

void ComboPicker::open_list() {
  if (!hasFocus()) return;
  selectAll();
  show_all();
}

void ComboPicker::focusOutEvent(QFocusEvent* event) {
  QLineEdit::focusOutEvent(event);
  if (event->reason() == Qt::PopupFocusReason) return;
  if (completer_->popup()->isVisible()) return;
  if (text() != selected_) setText(selected_);
  emit typed(QString());
}

}  // namespace nelvi::gui::qt
