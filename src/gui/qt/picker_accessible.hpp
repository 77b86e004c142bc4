#pragma once

#include <QAccessibleWidget>

class QLineEdit;

namespace nelvi::gui::qt {

// A picker as a screen reader should meet it: a combo box whose text is the
// current choice or what is being typed, named by its accessible name and
// described by its placeholder. Qt would announce the line edit under it as
// plain text.
class PickerAccessible : public QAccessibleWidget, public QAccessibleTextInterface {
 public:
  explicit PickerAccessible(QLineEdit* picker);

  QString text(QAccessible::Text t) const override;
  QAccessible::State state() const override;
  void* interface_cast(QAccessible::InterfaceType t) override;

  void selection(int selectionIndex, int* startOffset, int* endOffset) const override;
  int selectionCount() const override;
  void addSelection(int startOffset, int endOffset) override;
  void removeSelection(int selectionIndex) override;
  void setSelection(int selectionIndex, int startOffset, int endOffset) override;
  int cursorPosition() const override;
  void setCursorPosition(int position) override;
  QString text(int startOffset, int endOffset) const override;
  int characterCount() const override;
  QRect characterRect(int offset) const override;
  int offsetAtPoint(const QPoint& point) const override;
  void scrollToSubstring(int startIndex, int endIndex) override;
  QString attributes(int offset, int* startOffset, int* endOffset) const override;

 private:
  QLineEdit* edit() const;
};

}  // namespace nelvi::gui::qt
