/*
 * Presents a QLineEdit to assistive technology as a combo box that also offers the text interface,
 * so a screen reader can read, select and move through what is typed. Every method reads from or
 * acts on the wrapped line edit through edit() and keeps no state of its own. Selection is single
 * and answers to index 0 only, and offsets are character positions in the edit's text.
 */
#include "gui/qt/picker_accessible.hpp"

#include <QAbstractItemView>
#include <QCompleter>
#include <QLineEdit>
#include <algorithm>

namespace nelvi::gui::qt {

PickerAccessible::PickerAccessible(QLineEdit* picker) : QAccessibleWidget(picker, QAccessible::ComboBox) {}

QLineEdit* PickerAccessible::edit() const { return static_cast<QLineEdit*>(widget()); }

// The Value text is the edit's current text; a Description the base class leaves empty falls back
// to the placeholder text.
QString PickerAccessible::text(QAccessible::Text t) const {
  if (t == QAccessible::Value) return edit()->text();
  QString s = QAccessibleWidget::text(t);
  if (s.isEmpty() && t == QAccessible::Description) s = edit()->placeholderText();
  return s;
}

// Expanded follows the completer: true only when a completer with a popup exists and that popup is
// visible, and collapsed is always its opposite.
QAccessible::State PickerAccessible::state() const {
  QAccessible::State s = QAccessibleWidget::state();
  s.editable = !edit()->isReadOnly();
  s.selectableText = true;
  s.expandable = true;
  const QCompleter* list = edit()->completer();
  s.expanded = list && list->popup() && list->popup()->isVisible();
  s.collapsed = !s.expanded;
  return s;
}

// The text interface is this object itself, so the text methods below answer for the same line
// edit.
void* PickerAccessible::interface_cast(QAccessible::InterfaceType t) {
  if (t == QAccessible::TextInterface) return static_cast<QAccessibleTextInterface*>(this);
  return QAccessibleWidget::interface_cast(t);
}

// Both offsets are zeroed first, so an index other than 0, or no selection at all, reports the
// empty range at 0.
void PickerAccessible::selection(int selectionIndex, int* startOffset, int* endOffset) const {
  *startOffset = *endOffset = 0;
  if (selectionIndex != 0 || !edit()->hasSelectedText()) return;
  *startOffset = edit()->selectionStart();
  *endOffset = edit()->selectionEnd();
}

int PickerAccessible::selectionCount() const { return edit()->hasSelectedText() ? 1 : 0; }

// The line edit holds one selection, so adding one replaces the current one.
void PickerAccessible::addSelection(int startOffset, int endOffset) {
  setSelection(0, startOffset, endOffset);
}

void PickerAccessible::removeSelection(int selectionIndex) {
  if (selectionIndex == 0) edit()->deselect();
}

void PickerAccessible::setSelection(int selectionIndex, int startOffset, int endOffset) {
  if (selectionIndex != 0) return;
  // QLineEdit takes a start and a length: offsets 3 to 7 become setSelection(3, 4).
  edit()->setSelection(startOffset, endOffset - startOffset);
}

int PickerAccessible::cursorPosition() const { return edit()->cursorPosition(); }

void PickerAccessible::setCursorPosition(int position) { edit()->setCursorPosition(position); }

// A reversed range gives an empty string; otherwise mid clips an end past the text, so 2 to 100 on
// "abcdef" yields "cdef".
QString PickerAccessible::text(int startOffset, int endOffset) const {
  if (startOffset > endOffset) return {};
  return edit()->text().mid(startOffset, endOffset - startOffset);
}

int PickerAccessible::characterCount() const { return static_cast<int>(edit()->text().size()); }

// Where a character stands is the line edit's own business; none is given.
QRect PickerAccessible::characterRect(int) const { return {}; }

int PickerAccessible::offsetAtPoint(const QPoint& point) const {
  // The point arrives in screen coordinates and is mapped into the edit before asking which
  // position lies there.
  return edit()->cursorPositionAt(edit()->mapFromGlobal(point));
}

void PickerAccessible::scrollToSubstring(int, int endIndex) {
  // Only the end index is used: putting the cursor there makes the line edit scroll it into view,
  // clamped to 0 through characterCount().
  edit()->setCursorPosition(std::clamp(endIndex, 0, characterCount()));
}

QString PickerAccessible::attributes(int offset, int* startOffset, int* endOffset) const {
  *startOffset = *endOffset = offset;
  return {};
}

}  // namespace nelvi::gui::qt
